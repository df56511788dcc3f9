#pragma once
// The text sizes of the interface, in pixels, from the smallest to the
// largest. A screen names the size it uses for each text through one of these
// steps, so that one scale serves every screen and a new screen picks from it
// instead of inventing a size. The theme's text roles are built on the same
// steps (display 32/24/20, title 18/16/14, body 14/12/11).
namespace mofan::typeStep {

inline constexpr int kMicro = 10;        // tiny marks: link hosts, counters in small badges
inline constexpr int kCaptionSmall = 11; // small captions, badges, dates under a name
inline constexpr int kCaption = 12;      // captions, hints, meta lines, small buttons
inline constexpr int kBodySmall = 13;    // secondary text, field labels of dense forms
inline constexpr int kBody = 14;         // running text, rows, inputs, medium buttons
inline constexpr int kBodyLarge = 15;    // emphasised rows, pane titles
inline constexpr int kSubtitle = 16;     // card titles, form labels, section heads
inline constexpr int kTitle = 18;        // dialog and page titles
inline constexpr int kHeadlineSmall = 20; // large dialog titles, section blocks
inline constexpr int kHeadline = 24;     // page headlines
inline constexpr int kDisplay = 32;      // the document title

} // namespace mofan::typeStep
