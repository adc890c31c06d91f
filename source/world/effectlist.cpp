/*
 * Owns effects oldest first; Append trims from the front, and Remove and Clear delete what they
 * drop.
 */
#include "world/effectlist.h"

#include <algorithm>

FieldEffect::~FieldEffect() = default;

EffectList::EffectList(Core* owner) : owner(owner) {}

EffectList::~EffectList() { Clear(); }

void EffectList::Clear() {
    for (FieldEffect* effect : effects) delete effect;
    effects.clear();
}

// A limit of 0 or 1 leaves only the new effect in the list.
void EffectList::Append(FieldEffect* effect, size_t limit) {
    while (!effects.empty() && effects.size() >= limit) Remove(effects.front());
    effects.push_back(effect);
}

void EffectList::Remove(FieldEffect* effect) {
    auto at = std::find(effects.begin(), effects.end(), effect);
    if (at == effects.end()) return;
    effects.erase(at);
    delete effect;
}
