#ifndef QUARROWIND_BASERESOURCE_HPP
#define QUARROWIND_BASERESOURCE_HPP

#include <map>
#include <memory>
#include <string>

// Cache of loaded objects keyed by path. A path that fails to load is stored
// with a default object and never tried again, so callers always get
// something usable and each file is read at most once.
template <typename T>
class BaseResource
{
public:
    BaseResource() = default;
    BaseResource(const BaseResource&) = delete;
    BaseResource& operator=(const BaseResource&) = delete;
    virtual ~BaseResource() = default;

    // The object of the path, loaded on first request; the default object
    // when it did not load. References stay valid as long as the cache.
    T& get(const std::string& path)
    {
        auto found = m_resources.find(path);
        if (found != m_resources.end())
            return *found->second;
        std::unique_ptr<T> resource(new T());
        if (path.empty() || !load(*resource, path))
            resource = makeDefault();
        T& result = *resource;
        m_resources.emplace(path, std::move(resource));
        return result;
    }

    // Whether the path was asked for before (loaded or defaulted).
    bool has(const std::string& path) const { return m_resources.count(path) != 0; }

protected:
    virtual std::unique_ptr<T> makeDefault() = 0;
    // Reads the file into the new object; false leaves the default.
    virtual bool load(T& resource, const std::string& path) { return resource.loadFromFile(path); }

private:
    std::map<std::string, std::unique_ptr<T>> m_resources;
};

#endif
