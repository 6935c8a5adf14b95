// The OpenGL driver keeps a few blocks in its globals. Were it unloaded, the leak checker would take them for ours.
#ifdef KORVANE_SANITIZE
extern "C" int dlclose(void*)
{
    return 0;
}
#endif
