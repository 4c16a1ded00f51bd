/*
 * Keeps a per-thread pointer to the caller's sink, which must outlive its scope; nested scopes
 * restore the outer one.
 */
#include "render/ComposedRows.h"

namespace Kestrum2D {

namespace {
thread_local const ComposedRows::Sink* current = nullptr;
}

ComposedRows::Scope::Scope(const Sink& sink) : was(current) { current = &sink; }

ComposedRows::Scope::~Scope() { current = was; }

const ComposedRows::Sink* ComposedRows::Current() { return current; }

}  // namespace Kestrum2D
