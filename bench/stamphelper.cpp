// A program for the launch benchmark: on entering main it writes CLOCK_MONOTONIC in
// nanoseconds to the file named by its first argument, then exits.

#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char **argv)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (argc < 2)
        return 1;
    const std::string partial = std::string(argv[1]) + ".part";
    FILE *out = std::fopen(partial.c_str(), "w");
    if (!out)
        return 1;
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(out);
    return std::rename(partial.c_str(), argv[1]) == 0 ? 0 : 1;
}
