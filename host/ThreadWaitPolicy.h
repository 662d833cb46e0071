#pragma once
// The wait policy of the matrix library's worker threads.
//
// The library's threads come from the OpenMP runtime, which by default lets
// an idle thread spin for a while before it sleeps. A program that calls
// many short kernels then keeps every worker spinning between them: CPU time
// several times the wall time, taken from the user's other programs. The
// runtime reads its policy once, when it is loaded, before main runs; so a
// program that wants sleeping threads must have the setting in its
// environment from the start.

// Call first thing in main. When the environment does not name a wait
// policy (the user's own OMP_WAIT_POLICY is kept), sets it to "passive" and
// starts the program again in place with the same arguments, so that the
// runtime reads it. Returns only when no restart was needed or the restart
// failed (the program then runs on with spinning threads), and starts
// nothing again under a tool that hosts the program (a memory checker or a
// profiler), which would lose it.
void UsePassiveThreadWait(char** argv);
