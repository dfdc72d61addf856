#pragma once
// Where the game keeps what it writes (saved data, logs, receipts). Set from --data-dir at start;
// otherwise $XDG_DATA_HOME/starwarden or ~/.local/share/starwarden. Not created here: the
// storage that writes into it creates it.
#include <string>

namespace sw {

struct AppPaths {
    static void SetDataDir(std::string dir);
    static const std::string& DataDir();
};

}  // namespace sw
