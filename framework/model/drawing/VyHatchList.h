#pragma once
// TVyHatchList: the process's hatch list, created at start-up and freed at
// exit. It owns what it holds; nothing in the system adds to it.

#include <memory>
#include <vector>

class TVyHatchList {
public:
    int Count() const { return int(FItems.size()); }
    // Frees every object.
    void Clear() { FItems.clear(); }

private:
    std::vector<std::shared_ptr<void>> FItems;
};

// None before start-up and after shutdown.
TVyHatchList *GlobalHatchList();
void CreateGlobalHatchList();
void FreeGlobalHatchList();
// Start-up calls it so that the module is always linked.
void LinkHatchList();
