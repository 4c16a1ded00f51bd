#pragma once
#include <functional>

namespace Kestrum2D {

// Takes the rows of the light composes run on this thread as each band of them is done, so that
// they are read again (stretched into a frame) while still in cache. The bands may be handed
// over on any thread of the pool, in any order.
class ComposedRows {
 public:
  // Rows firstRow .. endRow - 1 of the compose's target are done.
  using Sink = std::function<void(int firstRow, int endRow)>;

  // While it lives, composes run on this thread hand their rows to sink.
  class Scope {
   public:
    explicit Scope(const Sink& sink);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const Sink* was;
  };

  // The sink of this thread's compose, or null.
  static const Sink* Current();
};

}  // namespace Kestrum2D
