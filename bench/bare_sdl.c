/* A bare SDL program for comparison: one borderless 430 x 568 window, one frame
 * presented; prints the milliseconds since the time given as its argument. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv)
{
    long long start = argc > 1 ? atoll(argv[1]) : 0;
    /* The same window surface as the program's: the X server's shared image. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* w = SDL_CreateWindow("bare", 745, 256, 430, 568, SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
    SDL_Surface* s = SDL_GetWindowSurface(w);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 255, 255, 255));
    SDL_UpdateWindowSurface(w);
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    printf("%.2f\n", (double)(t.tv_sec * 1000000000LL + t.tv_nsec - start) / 1e6);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
