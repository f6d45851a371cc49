// Writes the game's effects and songs into the folder named on the command line.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/media_gen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const rw::media::MediaFile& file : rw::media::GenerateMedia()) {
        // Written beside the final name and renamed, so an interrupted build never leaves a
        // truncated file that looks finished.
        const std::string path = folder + "/" + file.name;
        const std::string partial = path + ".part";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out || std::rename(partial.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
