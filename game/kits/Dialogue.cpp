/*
 * Resolves the links of a conversation graph, whose nodes refer to their followers by name. A
 * lookup built from the node list turns those names into nodes, and the player and AI queries
 * filter the result by speaker. The lookup must be built before children are asked for, otherwise
 * none are found.
 */
#include "game/kits/Dialogue.h"

#include "engine/scene/GameObject.h"

namespace hayride {

const std::string& DialogueNode::Name() const {
    return gameObject().name();
}

std::vector<DialogueNode*> Dialogue::GetAllNodes() const {
    std::vector<DialogueNode*> out;
    for (const auto& n : nodes)
        if (DialogueNode* node = n.get()) out.push_back(node);
    return out;
}

DialogueNode* Dialogue::GetRootNode() const {
    // Null as well when the first handle is empty, even if later nodes exist.
    return nodes.empty() ? nullptr : nodes.front().get();
}

void Dialogue::InitializeLookupDictionary() {
    // Cleared first so that removed or renamed nodes can't be found under their old names.
    nodeLookup_.clear();
    for (const auto& n : nodes)
        if (DialogueNode* node = n.get()) nodeLookup_[node->Name()] = n;
}

std::vector<DialogueNode*> Dialogue::GetAllChildNodes(const DialogueNode& parent) const {
    std::vector<DialogueNode*> out;
    for (const std::string& name : parent.children) {
        auto it = nodeLookup_.find(name);
        if (it == nodeLookup_.end()) continue;
        if (DialogueNode* node = it->second.get()) out.push_back(node);
    }
    return out;
}

std::vector<DialogueNode*> Dialogue::GetPlayerChildren(const DialogueNode& current) const {
    std::vector<DialogueNode*> out;
    for (DialogueNode* n : GetAllChildNodes(current))
        if (n->isPlayerSpeaking) out.push_back(n);
    return out;
}

std::vector<DialogueNode*> Dialogue::GetAIChildren(const DialogueNode& current) const {
    std::vector<DialogueNode*> out;
    for (DialogueNode* n : GetAllChildNodes(current))
        if (!n->isPlayerSpeaking) out.push_back(n);
    return out;
}

}  // namespace hayride
