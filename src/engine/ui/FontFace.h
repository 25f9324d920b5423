#pragma once

namespace engine::ui {

// Which of the UI's two fonts a text is drawn in: the rounded display font that every text of the interface
// uses (Quicksand Bold), or the plain body font (DejaVu Sans), which also stands in for the display font
// where it is missing or lacks a letter of the text.
enum class FontFace { Body, Display };

} // namespace engine::ui
