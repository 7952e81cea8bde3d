#pragma once
// Keeping a window above all other windows of the desktop (the store menus, the online-shop orders).
class QWidget;

namespace faunora {

// true: the window joins the top-most band; false: it leaves it. Position and size are kept.
void SempreVisivel(bool keep, QWidget* window);

} // namespace faunora
