#ifndef QUARROWIND_SCENE_HPP
#define QUARROWIND_SCENE_HPP

#include "Camera.hpp"
#include "Light.hpp"
#include "Node.hpp"
#include "NodeHooks.hpp"
#include "Observer.hpp"
#include "ShaderResource.hpp"
#include "Subject.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector3.hpp>

#include <cstddef>
#include <map>
#include <vector>

// What the lighting programs receive of the point lights: three lights per
// matrix, rows 0, 1 and 3 of the 4 x 4 form of a 3 x 3 transform.
struct PointLightUniforms
{
    sf::Glsl::Mat4 positionsFirst;
    sf::Glsl::Mat4 positionsSecond;
    sf::Glsl::Mat4 coloursFirst;
    sf::Glsl::Mat4 coloursSecond;
    sf::Vector3f inverseRangesFirst;
    sf::Vector3f inverseRangesSecond;
};

// The first six lights in list order; missing ones are dark with an inverse
// range of 1.
PointLightUniforms packPointLights(const std::vector<Light>& lights);

// The root of a room's tree and its lighting: seven layers drawn in order, a
// sun, an ambient colour and up to twenty point lights, written once per step
// into every registered lighting program. Nodes that report their death are
// removed at the end of the step. Its nodes ask the game through the
// scene's hooks.
class Scene : public sf::Drawable, public Observer, public Subject, private sf::NonCopyable
{
public:
    enum Layer : std::size_t
    {
        Background = 0,
        RearDetail = 1,
        Dynamic = 2,
        Item = 3,
        Water = 4,
        Solid = 5,
        FrontDetail = 6,
        LayerCount = 7,
    };

    static constexpr std::size_t MaxLights = 20;
    static constexpr std::size_t ShaderLights = 6;

    // With the neutral hooks: a scene of no game.
    Scene();
    // The hooks must outlive the scene.
    explicit Scene(const NodeHooks& hooks);
    ~Scene() override;

    // Appends a layer, in the order of Layer; the scene observes it and adopts
    // a camera it brings while the scene has the default one.
    void addLayer(Node::Ptr node);
    // Attaches the node to a layer that exists; the scene observes it, so its
    // death removes it at the end of the step.
    void addNode(Node::Ptr node, std::size_t layer);
    // Layers leave the layer list; other nodes are taken from the first layer
    // that holds them as a direct child. Null when not found.
    Node::Ptr removeNode(const Node* node);

    // Null when all twenty lights follow nodes.
    Light* addLight(const sf::Vector3f& colour, float range);
    // A lighting program that update keeps informed; not owned.
    void addShader(sf::Shader* shader);

    // Once per step: lights follow their nodes, the lighting goes into every
    // registered program, and the nodes reported dead leave their layers.
    void update();
    void onNotify(const Subject* sender, const Notification& notification) override;

    // The layer must exist.
    Node& getLayer(std::size_t layer) const;
    std::size_t getLayerCount() const { return m_layers.size(); }
    // All of them; only the first six reach the programs.
    const std::vector<Light>& getLights() const { return m_lights; }
    // The lighting as the last update wrote it into the programs: the first
    // six lights, in list order.
    const ShaderResource::Lighting& getWrittenLighting() const { return m_written; }
    Light& getSun() { return m_sun; }
    const Light& getSun() const { return m_sun; }
    const sf::Vector3f& getSunDirection() const { return m_sunDirection; }
    void setAmbientColour(const sf::Vector3f& colour) { m_ambient = colour; }
    const sf::Vector3f& getAmbientColour() const { return m_ambient; }

    // The default camera until a node brings its own.
    Camera* getCamera() const { return m_camera; }
    void setCamera(Camera* camera) { m_camera = camera; }
    // What its nodes ask the game; the neutral hooks when it was given none.
    const NodeHooks& getHooks() const { return *m_hooks; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void notifyAdded(const Node& node);

    const NodeHooks* m_hooks;
    std::vector<Node::Ptr> m_layers;
    Camera* m_camera;
    Light m_sun;
    sf::Vector3f m_sunDirection;
    std::vector<Light> m_lights;
    std::vector<sf::Shader*> m_shaders;
    sf::Vector3f m_ambient;
    ShaderResource::Lighting m_written;
    // Nodes reported dead, in creation order so every run removes alike.
    std::map<std::uint64_t, const Node*> m_removals;
};

#endif
