/*
 * Defines one default-constructed camera that lives for the whole program.
 */
#include "Camera.hpp"

Camera defaultCamera;
