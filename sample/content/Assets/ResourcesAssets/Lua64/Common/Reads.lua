-- Reads for whoever still wants what they bring.
--
-- A "synchronous" read answers within the call, unless another read is loading its bundle: then it answers some frames
-- later, when the scene, display or story that asked for it may have gone. What comes for one that has gone is
-- destroyed at once, or it would stand at the top of the tree in every scene after.

Reads = {}

local Loader = Hzn.Framework.Managers.ResourceLoader

--- Reads a new instance of a prefab. While `wanted()` holds when it comes, the instance keeps its bundle loaded for as
--- long as it stands and goes to `place`; otherwise it is destroyed. A prefab that cannot be read calls `missing`, if
--- given.
function Reads.Prefab(path, wanted, place, missing)
    Loader.ReadPrefabSyncForLua(nil, path, function(object)
        if Runtime.IsNull(object) then
            return missing and missing()
        end
        if not wanted() then
            return Engine.SceneObject.Destroy(object)
        end
        Loader.AddLifeRef(object, path)
        place(object)
    end)
end
