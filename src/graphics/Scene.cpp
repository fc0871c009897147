#include "Scene.hpp"

#include "Assert.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>
#include <string>

namespace
{
// The direction handed to the shaders is this point less (960, 540, 0), which is (20, -40, 30): it
// points towards the sun, and its length is not 1.
const sf::Vector3f sunPosition(980.f, 500.f, 30.f);

// Made once: every step writes them into every lighting program.
const std::string directionUniform = "u_directionalLightDirection";
const std::string sunColourUniform = "u_directionalLightColour";
const std::string ambientUniform = "u_ambientColour";
const std::string positionsFirstUniform = "u_pointLightPositionsFirst";
const std::string positionsSecondUniform = "u_pointLightPositionsSecond";
const std::string coloursFirstUniform = "u_pointLightColoursFirst";
const std::string coloursSecondUniform = "u_pointLightColoursSecond";
const std::string inverseRangesFirstUniform = "u_inverseRangesFirst";
const std::string inverseRangesSecondUniform = "u_inverseRangesSecond";

sf::Vector2f centreOf(const Node& node)
{
    if (const CollisionWorld::Body* body = node.getCollisionBody())
        return body->getCentre();
    return node.getWorldPosition();
}

// The 4 x 4 form of the 3 x 3 transform whose rows are p, q and r.
sf::Glsl::Mat4 packRows(const sf::Vector3f& p, const sf::Vector3f& q, const sf::Vector3f& r)
{
    // The transform's third column lands in the fourth column of the 4 x 4 matrix, and its third
    // row in the fourth row; the third row and column in between are filler. So p.z is found in
    // column four, not three.
    return sf::Glsl::Mat4(sf::Transform(p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z));
}
} // namespace

// Fills the slots in order, 0 to 2 into the first matrices and 3 to 5 into the second. Lights past
// ShaderLights are left out.
PointLightUniforms packPointLights(const std::vector<Light>& lights)
{
    sf::Vector3f positions[Scene::ShaderLights];
    sf::Vector3f colours[Scene::ShaderLights];
    float inverseRanges[Scene::ShaderLights];
    for (std::size_t i = 0; i < Scene::ShaderLights; ++i)
    {
        const bool present = i < lights.size();
        positions[i] = present ? lights[i].getPosition() : sf::Vector3f();
        colours[i] = present ? lights[i].getColour() : sf::Vector3f();
        // An empty slot is black and so adds nothing; its inverse range of 1 is merely a harmless
        // number.
        inverseRanges[i] = present ? lights[i].getInverseRange() : 1.f;
    }
    return PointLightUniforms{
        packRows(positions[0], positions[1], positions[2]),
        packRows(positions[3], positions[4], positions[5]),
        packRows(colours[0], colours[1], colours[2]),
        packRows(colours[3], colours[4], colours[5]),
        sf::Vector3f(inverseRanges[0], inverseRanges[1], inverseRanges[2]),
        sf::Vector3f(inverseRanges[3], inverseRanges[4], inverseRanges[5]),
    };
}

Scene::Scene() : Scene(NodeHooks::neutral())
{
}

Scene::Scene(const NodeHooks& hooks)
    : m_hooks(&hooks)
    , m_camera(&defaultCamera)
    , m_sun(sunPosition, sf::Vector3f(0.01f, 0.049f, 0.4f), 1.f)
    , m_sunDirection(sunPosition - sf::Vector3f(960.f, 540.f, 0.f))
    , m_ambient(0.2f, 0.2f, 0.2f)
{
    // Users keep pointers to the lights: the list must never reallocate.
    m_lights.reserve(MaxLights);
    for (std::size_t i = 0; i < LayerCount; ++i)
        addLayer(Node::Ptr(new Node()));
}

Scene::~Scene() = default;

// Sends through the scene's own observers but names the node as sender, so listeners learn which
// node it was.
void Scene::notifyAdded(const Node& node)
{
    Notification added = Notification::node(Notification::NodeAction::Added);
    added.payload.node.category = node.getCategory();
    added.payload.node.detail = 0;
    added.payload.node.position = centreOf(node);
    Subject::notify(&node, added);
}

void Scene::addLayer(Node::Ptr node)
{
    GAME_ASSERT(node);
    node->setScene(this);
    node->addObserver(this);
    // As in Node::attachChild, a camera is taken up only while the default one is in use.
    if (node->getCamera() && m_camera == &defaultCamera)
        m_camera = node->getCamera();
    // Must come before the move in the next step, which leaves node empty.
    notifyAdded(*node);
    m_layers.push_back(std::move(node));
}

void Scene::addNode(Node::Ptr node, std::size_t layer)
{
    GAME_ASSERT(node);
    GAME_ASSERT(layer < m_layers.size());
    node->addObserver(this);
    // Announced before it is attached, so a new node without a body reports a position that lacks
    // the layer's transform.
    notifyAdded(*node);
    m_layers[layer]->attachChild(std::move(node));
}

// Searches the layers and their direct children, and gives ownership to the caller; null means not
// found. Dropping the result destroys the node, which is how update uses it.
Node::Ptr Scene::removeNode(const Node* node)
{
    const auto layer = std::find_if(m_layers.begin(), m_layers.end(),
                                    [node](const Node::Ptr& candidate) { return candidate.get() == node; });
    if (layer != m_layers.end())
    {
        Node::Ptr removed = std::move(*layer);
        // The layers behind move down by one, so their indexes for getLayer and addNode change.
        m_layers.erase(layer);
        removed->setScene(nullptr);
        return removed;
    }
    // Found by address alone: a node reported dead may be gone already.
    for (const Node::Ptr& candidate : m_layers)
        for (const Node::Ptr& child : candidate->getChildren())
            if (child.get() == node)
                return candidate->detachChild(*node);
    return nullptr;
}

// Adds a light until MaxLights is reached, then reuses the first one without a node, or gives null
// if all are taken. A light that was handed out but not yet tied to a node counts as free too.
Light* Scene::addLight(const sf::Vector3f& colour, float range)
{
    if (m_lights.size() < MaxLights)
    {
        m_lights.emplace_back(sf::Vector3f(0.f, 0.f, 20.f), colour, range);
        return &m_lights.back();
    }
    for (Light& light : m_lights)
    {
        if (!light.getNode())
        {
            light.setColour(colour);
            // Colour and range are replaced but the position stays, so a reused light remains
            // where it was until it is moved or gets a node.
            light.setRange(range);
            return &light;
        }
    }
    return nullptr;
}

void Scene::addShader(sf::Shader* shader)
{
    GAME_ASSERT(shader);
    // The scene does not own the shader, yet writes to it in each update, so the shader must stay
    // alive as long as updates run.
    m_shaders.push_back(shader);
    shader->setUniform("u_inverseWorldViewMatrix", sf::Glsl::Mat4(sf::Transform::Identity));
}

void Scene::onNotify(const Subject* sender, const Notification& notification)
{
    if (!notification.isNode(Notification::NodeAction::Died))
        return;
    if (const Node* node = dynamic_cast<const Node*>(sender))
        m_removals.emplace(node->getCreationIndex(), node);
}

void Scene::update()
{
    for (Light& light : m_lights)
    {
        if (const Node* node = light.getNode())
        {
            const sf::Vector2f centre = centreOf(*node);
            // Only x and y follow the node; the light keeps its own height.
            light.setPosition(sf::Vector3f(centre.x, centre.y, light.getPosition().z));
        }
    }

    // Packed after the lights have moved, or the shaders would show them one step behind.
    const PointLightUniforms packed = packPointLights(m_lights);
    m_written.ambient = m_ambient;
    m_written.sunDirection = m_sunDirection;
    m_written.sunColour = m_sun.getColour();
    // The record holds the same leading lights as the packed matrices, so the masks built from it
    // agree with what the programs received.
    m_written.lightCount = std::min(m_lights.size(), ShaderLights);
    for (std::size_t i = 0; i < m_written.lightCount; ++i)
    {
        m_written.positions[i] = m_lights[i].getPosition();
        m_written.colours[i] = m_lights[i].getColour();
        m_written.inverseRanges[i] = m_lights[i].getInverseRange();
    }
    for (sf::Shader* shader : m_shaders)
    {
        shader->setUniform(directionUniform, m_sunDirection);
        shader->setUniform(sunColourUniform, m_sun.getColour());
        shader->setUniform(ambientUniform, m_ambient);
        shader->setUniform(positionsFirstUniform, packed.positionsFirst);
        shader->setUniform(positionsSecondUniform, packed.positionsSecond);
        shader->setUniform(coloursFirstUniform, packed.coloursFirst);
        shader->setUniform(coloursSecondUniform, packed.coloursSecond);
        shader->setUniform(inverseRangesFirstUniform, packed.inverseRangesFirst);
        shader->setUniform(inverseRangesSecondUniform, packed.inverseRangesSecond);
    }

    // A node that is neither a layer nor a layer's direct child stays put.
    const std::map<std::uint64_t, const Node*> removals = std::move(m_removals);
    // A moved-from map is valid but not promised to be empty.
    m_removals.clear();
    for (const auto& removal : removals)
        removeNode(removal.second);
}

Node& Scene::getLayer(std::size_t layer) const
{
    GAME_ASSERT(layer < m_layers.size());
    return *m_layers[layer];
}

void Scene::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    // Centred at drawing time, so the view matches where the target stands now. Without a target
    // the view stays where it was.
    if (m_camera->target)
        m_camera->view.setCenter(m_camera->target->getWorldPosition());
    target.setView(m_camera->view);
    // Later layers cover earlier ones. The states passed in are not used, so a transform given by
    // the caller has no effect.
    for (const Node::Ptr& layer : m_layers)
        target.draw(*layer);
}
