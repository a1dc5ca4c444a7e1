#pragma once
// The Bit Set byte editor: one byte drawn as a square-wave trace, coloured discs
// and 1/0 digits, with its decimal value and character, on the about window's
// ImgBitSet; a press in a bit's column toggles that bit.
#include <cstdint>

#include "platform/vcl/Controls.h"

// The byte shown; written only by DrawBitSet.
extern std::uint8_t BitSetValue;

bool BitIsSet(int Value, int Bit);
int SetBit(int Value, int Bit);
// Every bit of Value among bits 0 to 7 except Bit; higher bits are dropped.
int ClearBit(int Value, int Bit);

// Makes Value the byte shown and redraws the whole picture at once.
void DrawBitSet(std::uint8_t Value);
// Toggles the bit whose pulse column holds X (only X counts).
void BitSetMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
