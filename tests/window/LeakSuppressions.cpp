// Leak checker suppressions for the window suite.
// The system's X11, D-Bus and GL driver libraries keep a few allocations until exit. SDL's
// video stays initialised for the whole run so these libraries stay loaded and can be named.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX\nleak:libGL.so\nleak:_dri.so\nleak:libLLVM\n"
         "leak:libEGL\nleak:libgallium\nleak:libxcb\n";
}
