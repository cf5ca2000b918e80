#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// Kill points in the durable write paths (package copy, download, patch merge, user defaults).
// Those paths call step() right before each file-system step (creating a file, fsync, rename,
// unlink) and allow()/wrote() around each write. Nothing happens until arm() is called (only the
// crash test helper calls it): from then on the calls count, and the process is killed with
// SIGKILL right before the armed step, or as soon as the armed number of bytes is written.
namespace yr::crashpoint {

enum class Unit { Step, Byte };

// at == 0 counts only. Counting starts from zero.
void arm(Unit unit, int64_t at);

struct Counts {
    int64_t steps = 0;
    int64_t bytes = 0;
};
Counts counts();

// Before a file-system step.
void step();
// Before writing n bytes: how many of them to write now (n unless a byte kill point lies
// inside; never 0 for n > 0).
size_t allow(size_t n);
// After a write that returned n.
void wrote(ssize_t n);

}  // namespace yr::crashpoint
