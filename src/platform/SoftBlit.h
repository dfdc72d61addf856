#pragma once
// The pixel loops the software painter runs itself on 32-bit pixels (8 bits a channel, alpha in
// the top byte, colour channels in any order): the renderer's own blend (to within one level of
// rounding), a few times faster (four or eight pixels at a time, whichever the processor offers).
// Pitches are in pixels. Engine-internal.
#include <cstdint>

namespace sw::softblit {

// Every pixel of a w x h area blended with one colour: c = (src * a + c * (255 - a)) / 255 for
// the colour channels and a + alpha * (255 - a) / 255 for alpha, truncated. src: the colour as a
// pixel (its alpha byte ignored); a: the fill's alpha.
void FillRect(uint32_t* dst, int dstPitch, int w, int h, uint32_t src, uint8_t a);

// Source pixels over destination pixels, each with its own alpha, by the same rule.
void BlendRect(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h);

// A tinted copy of source pixels: every channel times the tint's, divided by 255 and truncated
// (tint in the pixels' own channel order, alpha in the top byte).
void TintRow(uint32_t* dst, const uint32_t* src, int n, uint32_t tint);

// Tests: false makes every loop take the four-pixel path even where eight are offered.
void AllowWide(bool allow);

}  // namespace sw::softblit
