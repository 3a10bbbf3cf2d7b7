// Linked into every executable of a leak-checked build, the program's own included.
//
// Once a library such as the OpenGL driver or a sound plug-in is unloaded, the leak checker takes what its globals
// pointed to for leaks, and cannot name the library in a suppression either. Nothing is unloaded, then.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}
