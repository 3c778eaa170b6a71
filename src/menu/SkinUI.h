#pragma once
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace menu {

// The skin window: six cards, each previewing its skin's boxes and screw crosses.
class SkinUI : public engine::Component {
public:
    engine::ObjRef nowChooseSkin;

    void InitSkin();
    // Bound to every skin card: the card is the interface's selected object.
    void ChooseSkin();
    void ChooseSkin(engine::SceneObject& card);

protected:
    void OnStart() override { InitSkin(); }

private:
    engine::SceneObject& Cards() const;
};

// The play screen's background window: eight plain swatches and the gradients.
class SetBGUI : public engine::Component {
public:
    engine::ObjRef backGround;  // the sprite object carrying BgCtrl
    engine::ObjRef nowChooseBG;

    void CheckNowChooseBG();
    // Bound to every swatch: the swatch is the interface's selected object.
    void ChooseBG();
    void ChooseBG(engine::SceneObject& swatch);

protected:
    void OnStart() override { CheckNowChooseBG(); }
};

}  // namespace menu
