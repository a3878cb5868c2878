// Placeholder generator: writes an empty resource table until the artwork exists.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string dir = argv[1];
    FILE* blob = std::fopen((dir + "/resources.blob").c_str(), "wb");
    if (!blob) return 1;
    std::fputc(0, blob);
    std::fclose(blob);
    FILE* index = std::fopen((dir + "/ResourceIndex.cpp").c_str(), "w");
    if (!index) return 1;
    std::fprintf(index,
                 "#include \"resources/ResourceIndex.h\"\n"
                 "namespace resources {\n"
                 "const ResourceEntry kResourceIndex[] = {{ResourceKind::Custom, 0, \"\", \"\", 0, 0, 0, 0, 0}};\n"
                 "const size_t kResourceCount = 0;\n"
                 "}\n");
    std::fclose(index);
    return 0;
}
