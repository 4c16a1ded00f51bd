#pragma once

namespace Kestrum2D {

// The species gallery scene: the page on its shelves.
class Galleries {
 public:
  int galleryPage = 0;
};

}  // namespace Kestrum2D
