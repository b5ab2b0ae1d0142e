// A stand-in for quillmorrow-starter for the readied starts' tests: it takes the go-ahead,
// claims its exec at once, whatever its boundary, and then hangs without answering (as a
// starter stopped between its claim and its exec would) until it is killed.

#include "platform/launch/readiedstart.h"

#include <sys/mman.h>
#include <unistd.h>

int main()
{
    void *mapped = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED,
                          quill::ReadiedStart::kDecisionDescriptor, 0);
    char word = 0;
    if (mapped == MAP_FAILED || ::read(quill::ReadiedStart::kControlDescriptor, &word, 1) != 1)
        return 127;
    int expected = quill::ReadiedStart::kUndecided;
    __atomic_compare_exchange_n(static_cast<int *>(mapped), &expected, int{quill::ReadiedStart::kExecs},
                                false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    for (;;)
        ::pause();
}
