#pragma once
// The settings panel's Progress row. "Back up" saves now and offers the player's progress (the save
// and the preferences, in the format of `hayride-save export`) as one file (engine::FileExchange: a
// download in the browser). "Restore" asks the player for such a file and puts it in place
// (game/saving/FolderProgress.h): a file that is not a fit backup is refused with a line on the row
// and changes nothing; a restored one stops this scene's saving and restarts the game from the
// loader scene, as a start does. Where the platform exchanges no files (the desktop) the line names
// the save tool's command instead.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
struct PickedFile;
}  // namespace engine

namespace hayride {

class ProgressRow : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(ProgressRow, engine::Component);
    // Components (scene data)
    engine::Handle<engine::Text> message;  // the row's line for the player; optional

    // The buttons.
    void BackUp();
    void Restore();
    // What the row's line says, empty when nothing.
    const std::string& line() const { return line_; }

private:
    void Say(std::string line);
    void OnPicked(engine::PickedFile picked);

    std::string line_;
};

}  // namespace hayride
