/* A bare SDL program for comparison: one borderless 430 x 568 window, one frame
 * presented; prints "first frame <wall clock in ns>" as the program does with
 * QUILLMERE_FIRST_FRAME set. */
#include <SDL.h>
#include <stdio.h>
#include <time.h>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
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
    printf("first frame %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
