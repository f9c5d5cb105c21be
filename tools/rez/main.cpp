// mirolan_rez OUTPUT DIR...: builds a resource file from folders of sources.
// Each folder is named after its item type ("EMSG", "MSGB", "SOUN", "ICON",
// "PIXM"...) and holds one file per item, named "<id>.<ext>" or
// "<id>-<words>.<ext>":
//   .txt  'EMSG' error texts or 'MSGB' alert layouts (see RezSources.h)
//   .wav  a sound item, whatever the folder's type says it is called
//   .cursor  a 'CURS' cursor drawn as text (see RezSources.h)
//   .bin  the item's bytes as they are
// Files whose names start with '.' or "README" are skipped.
#include "tools/rez/CRezWriter.h"
#include "tools/rez/RezSources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t ItemId(const fs::path& path)
{
    std::string stem = path.stem().string();
    std::string digits = stem.substr(0, stem.find('-'));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("the name must begin with the item's id");
    unsigned long id = std::stoul(digits);
    if (id == 0 || id > 0xFFFFFFFFul)
        throw std::runtime_error("id out of range");
    return std::uint32_t(id);
}

std::vector<std::uint8_t> Compile(const std::string& type, const fs::path& path)
{
    std::string ext = path.extension().string();
    if (ext == ".wav")
        return CompileSound(ReadWave(path.string()));
    if (ext == ".bin") {
        std::string bytes = ReadText(path);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    if (ext == ".txt" && type == "EMSG")
        return CompileErrorTexts(ReadText(path));
    if (ext == ".txt" && type == "MSGB")
        return CompileAlert(ReadText(path));
    if (ext == ".cursor" && type == "CURS")
        return CompileCursor(ReadText(path));
    throw std::runtime_error("no compiler for '" + ext + "' files of type '" + type + "'");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mirolan_rez OUTPUT TYPE-FOLDER...\n");
        return 2;
    }
    CRezWriter writer;
    for (int i = 2; i < argc; i++) {
        fs::path folder(argv[i]);
        std::string type = folder.filename().string();
        std::vector<fs::path> files;
        try {
            std::uint32_t code = TypeCode(type);
            if (!fs::is_directory(folder))
                throw std::runtime_error("not a folder");
            for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
                std::string name = e.path().filename().string();
                if (e.is_regular_file() && name[0] != '.' && name.rfind("README", 0) != 0)
                    files.push_back(e.path());
            }
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) {
                try {
                    writer.Add(code, ItemId(f), Compile(type, f));
                } catch (const std::exception& e) {
                    throw std::runtime_error(f.string() + ": " + e.what());
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "mirolan_rez: %s: %s\n", folder.string().c_str(), e.what());
            return 1;
        }
    }
    try {
        writer.Write(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mirolan_rez: %s\n", e.what());
        return 1;
    }
    return 0;
}
