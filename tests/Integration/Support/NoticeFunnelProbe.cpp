// Loaded into a real program with LD_PRELOAD: reports on standard error what the program's
// error-message sender slot holds when its main function starts and when it returns, so that a
// test sees what the program's own link and start-up installed. The program exports its
// symbols (-rdynamic); the probe links nothing of the tree, so it pulls nothing in.
// With VELMORA_PROBE_STOP_AT_MAIN set, the program ends before its main function runs.

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
using MainFunction = int (*)(int, char**, char**);
using StartMainFunction = int (*)(MainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);

MainFunction gProgramMain = nullptr;

const char* SlotHolds()
{
    // MErrorMsgSender::mpMErrorMsgSenderBase and the process's funnel object.
    void* const slot = ::dlsym(RTLD_DEFAULT, "_ZN15MErrorMsgSender21mpMErrorMsgSenderBaseE");
    void* const funnel = ::dlsym(RTLD_DEFAULT, "TheNoticeFunnel");
    if (slot == nullptr)
        return "no slot in the program";
    void* const held = *static_cast<void**>(slot);
    if (held == nullptr)
        return "nothing";
    return held == funnel ? "the notice funnel" : "another sender";
}

int ProbeMain(int argc, char** argv, char** env)
{
    std::fprintf(stderr, "probe: at main start the error-message sender slot holds %s\n", SlotHolds());
    if (std::getenv("VELMORA_PROBE_STOP_AT_MAIN") != nullptr)
        ::_exit(0);
    const int status = gProgramMain(argc, argv, env);
    std::fprintf(stderr, "probe: at main end the error-message sender slot holds %s\n", SlotHolds());
    return status;
}
} // namespace

// The C library's start of a program: it builds the statics, then calls main. Called in its
// place, it hands the real one the probe's main.
extern "C" int __libc_start_main(MainFunction main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtldFini)(), void* stackEnd)
{
    const auto start = reinterpret_cast<StartMainFunction>(::dlsym(RTLD_NEXT, "__libc_start_main"));
    gProgramMain = main;
    return start(ProbeMain, argc, argv, init, fini, rtldFini, stackEnd);
}
