#ifndef QUARROWIND_SCENE_HPP
#define QUARROWIND_SCENE_HPP

#include "Camera.hpp"

// The root of a room's node tree. Only the camera slot that nodes use when
// they are attached is here so far.
class Scene
{
public:
    Camera* getCamera() const { return m_camera; }
    void setCamera(Camera* camera) { m_camera = camera; }

private:
    Camera* m_camera = &defaultCamera;
};

#endif
