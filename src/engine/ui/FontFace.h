#pragma once

namespace engine::ui {

// Which of the UI's two fonts a text is drawn in: the plain body font (DejaVu Sans), or the rounded display
// font of titles, buttons, numbers and popups (Quicksand Bold, or the body font where it is missing).
enum class FontFace { Body, Display };

} // namespace engine::ui
