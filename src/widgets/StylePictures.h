#pragma once
// The pictures Qt's own style draws frames with (the group box's frame in the Fusion style), read
// ahead into Qt's pixmap cache with Qt's built-in PNG reader, where the style's QPixmap(file) then
// finds them. Read by the style itself, the first of them loads every image-format plug-in
// installed (Qt asks each of them whether it reads PNG before it uses its own reader), some
// milliseconds before the console's first paint; the plug-ins now load when a picture of
// another format is first read.

namespace stylepictures {

// On the GUI thread, before the first window is painted. A picture this Qt does not have, or a
// cache that Qt looks up under another name, leaves it as it was: the style reads the picture
// itself.
void preload();

} // namespace stylepictures
