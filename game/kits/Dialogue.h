#pragma once
// A branching conversation stored as data: a Dialogue asset and its DialogueNode assets. In scene
// data an asset is an object: the Dialogue on one object lists its nodes (objects of their own,
// usually its children), and a node's identifier is its object's name. The first node is the root.
// Dialogues are kept in parts under assets/scenes/dialogues/ that a scene includes.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hayride {

// One line of a dialogue.
class DialogueNode : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(DialogueNode, engine::Component);
    bool isPlayerSpeaking = false;        // the player says it (it is offered as a choice)
    bool isCorrectPath = false;           // the right choice: shown first with the correct image
    std::string text;                     // the line
    std::vector<std::string> children;    // names of the nodes that may follow
    engine::Rect rect{10, 10, 200, 100};  // the node's box in a graph editor; unused at run time

    // The node's identifier: its object's name.
    const std::string& Name() const;
    const engine::Rect& Rect() const { return rect; }
    const std::string& Text() const { return text; }
    const std::vector<std::string>& Children() const { return children; }
    bool IsPlayerSpeaking() const { return isPlayerSpeaking; }
    bool IsCorrectPath() const { return isCorrectPath; }
};

class Dialogue : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Dialogue, engine::Component);
    std::vector<engine::Handle<DialogueNode>> nodes;  // in order; the first is the root

    void Awake() override { InitializeLookupDictionary(); }

    std::vector<DialogueNode*> GetAllNodes() const;
    // The first node; nullptr when the dialogue has none.
    DialogueNode* GetRootNode() const;
    // The nodes named by parent's children, in order; names with no node are skipped.
    std::vector<DialogueNode*> GetAllChildNodes(const DialogueNode& parent) const;
    std::vector<DialogueNode*> GetPlayerChildren(const DialogueNode& current) const;
    std::vector<DialogueNode*> GetAIChildren(const DialogueNode& current) const;

    // Rebuilds the name lookup from `nodes` (a later node wins a shared name). Runs on wake; call it
    // again after changing `nodes` or a node's name.
    void InitializeLookupDictionary();

private:
    std::unordered_map<std::string, engine::Handle<DialogueNode>> nodeLookup_;
};

}  // namespace hayride
