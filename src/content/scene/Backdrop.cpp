/*
 * Creates three objects for a scene to build on: a camera, a background picture placed behind the
 * board's depth, and a looping music source, then returns the picture so that the caller can
 * connect it to other parts.
 */
#include "content/scene/Backdrop.h"

#include "content/scene/Layout.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "menu/BgCtrl.h"
#include "startup/MusicVolume.h"

namespace content {

engine::SceneObject& BuildBackdrop(engine::World& w) {
    engine::SceneObject& camera = w.CreateObject("Main Camera");
    camera.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = layout::kCameraHalfHeight;

    engine::SceneObject& background = w.CreateObject("BackGround");
    background.SetPosition({0, 0, 5});
    auto& picture = background.AddComponent<engine::SpriteRenderer>();
    picture.sprite = "Texture/BackGround/0";
    // The width comes from a 9:16 portrait view of the camera's full height: a half height of 8
    // would give 9 by 16.
    picture.size = {2 * layout::kCameraHalfHeight * 9 / 16, 2 * layout::kCameraHalfHeight};
    picture.sortingOrder = layout::kBackgroundOrder;
    background.AddComponent<menu::BgCtrl>();

    engine::SceneObject& music = w.CreateObject("Music");
    auto& loop = music.AddComponent<engine::AudioSource>();
    loop.clip = "Music/Background";
    loop.loop = true;
    loop.isMusic = true;
    music.AddComponent<startup::MusicVolume>().nowVolume = startup::volumeState::Music;
    return background;
}

}  // namespace content
