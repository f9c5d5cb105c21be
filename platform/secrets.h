// The user's store for secrets: a tracker's password filed under its address
// and login. Two backends: the desktop's Secret Service when the session bus
// offers one (secrets_service.cpp), else one private file
// ($XDG_DATA_HOME/mirolan/tracker-passwords, folder 0700, file 0600). Keys
// are only ever looked up inside the store; they never name a file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::secrets {

typedef int Error; // 0, an errno value, or kRefused

// The store was locked and the user did not unlock it, or it failed.
constexpr Error kRefused = -1;

struct Key {
    std::string address;
    std::string login;
    bool operator==(const Key& other) const { return address == other.address && login == other.login; }
};

class Store {
public:
    virtual ~Store() = default;
    // outFound false (and outPassword empty) when nothing is kept for the key.
    virtual Error Get(const Key& key, std::string& outPassword, bool& outFound) = 0;
    virtual Error Put(const Key& key, const std::string& password) = 0;
    // Removing what is not there is no error.
    virtual Error Remove(const Key& key) = 0;
};

// The store of this session: the Secret Service when the session bus has
// one, else the file store. Opening never asks the user anything.
std::unique_ptr<Store> OpenSessionStore();
// The file store at a path (the folder is made 0700 when missing).
std::unique_ptr<Store> OpenFileStore(const std::string& path);
// Null when the session bus has no Secret Service.
std::unique_ptr<Store> OpenSecretService();
// For tests and for a program without a home.
std::unique_ptr<Store> NewMemoryStore();
// $XDG_DATA_HOME/mirolan/tracker-passwords, or "" without a usable home.
std::string DefaultFilePath();

// The file store's bytes: "MLPW", u32 BE record count, then per record three
// texts {u16 BE length, bytes}: address, login, password. False (out
// untouched) for anything malformed.
struct Record {
    Key key;
    std::string password;
};
bool ParseFile(const void* data, std::size_t size, std::vector<Record>& out);
std::string FormatFile(const std::vector<Record>& records);

} // namespace platform::secrets
