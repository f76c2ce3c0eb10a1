// Writes a Quillform file of COUNT definitions in random order to standard output, for
// the benchmarks, in one of the shapes of GeneratedDefinitions.h (mixed by default).
// Usage: generate_definitions [--shape mixed|full|long|few] [COUNT [SEED [LAST]]]. With
// LAST, the final definition carries the description LAST and a source that sorts after
// every other, so a search for LAST has to go through the whole table (the editor
// benchmark's Find).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/GeneratedDefinitions.h"

namespace {

bool findShape(const char* name, DefinitionShape& shape) {
    for (const DefinitionShapeName& known : kDefinitionShapes)
        if (std::strcmp(known.name, name) == 0) {
            shape = known.shape;
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    DefinitionShape shape = DefinitionShape::Mixed;
    if (argc > 2 && std::strcmp(argv[1], "--shape") == 0) {
        if (!findShape(argv[2], shape)) {
            std::fprintf(stderr, "generate_definitions: unknown shape %s\n", argv[2]);
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    GeneratedDefinitions definitions(seed, shape);
    const char* last = argc > 3 ? argv[3] : nullptr;
    std::fputs(definitions.header().c_str(), stdout);
    const long random = last && count > 0 ? count - 1 : count;
    for (long index = 0; index < random; ++index) std::fputs(definitions.line().c_str(), stdout);
    if (random < count) std::fputs(GeneratedDefinitions::lastLine(last).c_str(), stdout);
    std::fputs("\\End-of-file\r\n", stdout);
    return 0;
}
