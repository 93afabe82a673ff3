// The game's saved record types declared in C#, for the peer test against the reference serializer.
// Built as the assembly Hayride.Game 1.0.0.0, the library name that our writer records
// (game/saving/SaveRecords.h), so the reference serializer binds our files to these types.
using System;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

public class CapacityUpgradeManager
{
    [Serializable]
    public struct SaveData
    {
        public int currentLevel;
        public int unlockedCarts;
        public int currentCartHayCount;
    }
}

public class PlayerMovement
{
    [Serializable]
    public struct MovementSaveData
    {
        public Corvel.Utilities.SerializableVector3 position;
        public Corvel.Utilities.SerializableVector3 rotation;
    }
}

namespace Corvel.Utilities
{
    [Serializable]
    public class SerializableVector3
    {
        public float x;
        public float y;
        public float z;

        public SerializableVector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }
    }
}
