// The intent check's stored answer: stages/<w>/<n>.intent keeps the fastest and the
// fewest-turns clears the search found, stamped with everything the search read (the
// stage and every stage its exits lead to, and the search's bounds). While the stamp
// holds, the check replays the two stored runs instead of searching again, so CI
// checks every stage's intent in seconds; a stale or missing file means a search.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stagesearch.h"

// Stamp of a search of the stage at `source` with bounds s.
uint32_t ic_stamp(const std::string& source, const Search& s);
// The stored runs of `source`, when its .intent file exists and carries `stamp`.
bool ic_load(const std::string& source, uint32_t stamp, std::vector<int32_t>* fast, std::vector<int32_t>* turns);
// Writes the .intent file beside `source`. False when it cannot be written.
bool ic_save(const std::string& source, uint32_t stamp, const std::vector<int32_t>& fast,
             const std::vector<int32_t>& turns);
