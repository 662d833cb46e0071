"""The loops of scalar_loop_bench written in Python, each in a function as a
Python user would write it, timed the same way: ns per pass over 100,000
passes, best of several runs.

    python3 bench/scalar_loop_peer.py
"""
import time

PASSES = 100000


def for_arithmetic():
    s = 0.0
    for i in range(1, PASSES + 1):
        s = s + i * 0.5
    return s


def while_if_remainder():
    i = 0
    c = 0
    while i < PASSES:
        i = i + 1
        if i % 2 == 0:
            c = c + 1
    return c


def element_writes(m):
    for i in range(1, PASSES + 1):
        m[i - 1] = i * 2
    return m


x = 0.0


def add_to(n):
    global x
    x = x + n


def sub_call():
    for i in range(1, PASSES + 1):
        add_to(1)


def best_ns_per_pass(run, repeats=15):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter_ns()
        run()
        best = min(best, time.perf_counter_ns() - start)
    return best / PASSES


if __name__ == "__main__":
    m = [0.0] * PASSES
    for name, run in [("ForArithmetic", for_arithmetic), ("WhileIfRemainder", while_if_remainder),
                      ("ElementWrites", lambda: element_writes(m)), ("SubCall", sub_call)]:
        print(f"{name:18s} {best_ns_per_pass(run):6.1f} ns_per_pass")
