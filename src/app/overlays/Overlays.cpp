#include "app/overlays/Overlays.h"

namespace Kestrum2D {

void Overlays::Note(const std::string& text) {
  notice = text;
  noticeUntil = clock_.Now() + NoticeSeconds;
}

}  // namespace Kestrum2D
