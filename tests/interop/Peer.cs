// The C# peer of the save-file codec: runs the reference BinaryFormatter (Mono) on save graphs.
//
//   peer.exe write-sample OUT   writes the sample graph (every record kind) to OUT, prints its text
//   peer.exe write-purchases OUT  writes a store record whose list holds null elements, prints its text
//   peer.exe dump FILE          reads FILE, prints the graph's text
//   peer.exe rewrite IN OUT     reads IN, writes the same graph to OUT, prints its text
//   peer.exe hash-sizes N       prints the HashSize of a new Dictionary after 0..N insertions
//
// The text is the canonical form of engine/nrbf/Text.h: equal graphs give equal texts.
// Exit status 1 with the exception on stderr when a file cannot be read.
//
// Sections: Main · Sample graph · Canonical text.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Corvel.Utilities;

public static class Peer
{
    // ---- Main ---------------------------------------------------------------------------------

    public static int Main(string[] args)
    {
        CultureInfo.DefaultThreadCurrentCulture = CultureInfo.InvariantCulture;
        try
        {
            switch (args.Length > 0 ? args[0] : "")
            {
                case "write-sample":
                    return WriteAndPrint(Sample(), args[1]);
                case "write-purchases":
                    return WriteAndPrint(PurchasesWithNulls(), args[1]);
                case "dump":
                    Console.Out.Write(Text(ReadFile(args[1])));
                    return 0;
                case "rewrite":
                    return WriteAndPrint(ReadFile(args[1]), args[2]);
                case "hash-sizes":
                    PrintHashSizes(int.Parse(args[1], CultureInfo.InvariantCulture));
                    return 0;
                default:
                    Console.Error.WriteLine("usage: peer.exe write-sample OUT | write-purchases OUT | dump FILE | " +
                                            "rewrite IN OUT | hash-sizes N");
                    return 2;
            }
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }

    static object ReadFile(string path)
    {
        using (var stream = File.OpenRead(path))
        {
            return new BinaryFormatter().Deserialize(stream);
        }
    }

    static int WriteAndPrint(object root, string path)
    {
        using (var stream = File.Create(path))
        {
            new BinaryFormatter().Serialize(stream, root);
        }
        Console.Out.Write(Text(root));
        return 0;
    }

    static void PrintHashSizes(int n)
    {
        var dictionary = new Dictionary<string, object>();
        for (int i = 0; i <= n; i++)
        {
            var info = new SerializationInfo(typeof(Dictionary<string, object>), new FormatterConverter());
            dictionary.GetObjectData(info, new StreamingContext(StreamingContextStates.All));
            Console.Out.Write(i + " " + info.GetInt32("HashSize") + "\n");
            dictionary["k" + i] = i;
        }
    }

    // ---- Sample graph -------------------------------------------------------------------------

    static float Bits(int bits)
    {
        return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
    }

    // Every record kind of the save graph, with the layouts the reference serializer varies: lists
    // with spare capacity (null runs of both lengths), empty lists (one shared empty array), a
    // dictionary that never allocated storage and one that was cleared, strings shared by
    // several entities, and floats whose bits matter.
    static Dictionary<string, object> Sample()
    {
        var player = new Dictionary<string, object>();
        var movement = new PlayerMovement.MovementSaveData();
        movement.position = new SerializableVector3(12.5f, -0.0f, Bits(0x00000001));
        movement.rotation = new SerializableVector3(float.PositiveInfinity, Bits(0x7fc00001), float.MaxValue);
        player["PlayerMovement"] = movement;
        player["Corvel.Currency.CurrencyManager"] = int.MaxValue;

        var level1 = new Dictionary<string, object>();
        var harvested = new List<int>();
        for (int i = 0; i < 5; i++) harvested.Add(i * 7 - 3);
        level1["FieldManager"] = harvested;
        level1["TutorialManager"] = -1;
        level1["CapacityUpgradeManager"] =
            new CapacityUpgradeManager.SaveData { currentLevel = 3, unlockedCarts = 2, currentCartHayCount = int.MinValue };
        level1["RangeUpgradeManager"] = 0;
        level1["SpeedUpgradeManager"] = 4;
        var purchases = new List<string>(1024);
        purchases.Add("hat");
        purchases.Add("Strohhut \u00e4\u00f6\u00fc \u2603 \U0001F33E");
        purchases.Add("");
        level1["Corvel.Store.StoreUI"] = purchases;

        var level2 = new Dictionary<string, object>();
        level2["FieldManager"] = new List<int>();
        level2["Corvel.Store.StoreUI"] = new List<string> { "a", "b", "c" };
        level2["Corvel.Store.StoreUI.Empty"] = new List<string>();
        level2["FieldManager.Empty"] = new List<int>();
        level2["PlayerMovement"] = null;
        var halfMovement = new PlayerMovement.MovementSaveData();
        halfMovement.position = new SerializableVector3(1f, 2f, 3f);
        level2["PlayerMovement.Half"] = halfMovement;

        var cleared = new Dictionary<string, object>();
        cleared["gone"] = 1;
        cleared.Clear();

        var root = new Dictionary<string, object>();
        root["Player"] = player;
        root["Level 1 Field"] = level1;
        root["Level 2 Field"] = level2;
        root["Empty"] = new Dictionary<string, object>();
        root["Cleared"] = cleared;
        return root;
    }

    // The store's owned items as a list may hold them after a null was added: single nulls, a run
    // of nulls and spare capacity.
    static Dictionary<string, object> PurchasesWithNulls()
    {
        var purchases = new List<string>(16);
        purchases.Add(null);
        purchases.Add("Harvest Red");
        purchases.Add(null);
        purchases.Add(null);
        purchases.Add("Sky Blue");
        purchases.Add(null);
        var store = new Dictionary<string, object>();
        store["Corvel.Store.StoreUI"] = purchases;
        var root = new Dictionary<string, object>();
        root["store"] = store;
        return root;
    }

    // ---- Canonical text -----------------------------------------------------------------------

    static string Text(object value)
    {
        var text = new StringBuilder();
        Append(text, value, 0);
        text.Append('\n');
        return text.ToString();
    }

    static void Indent(StringBuilder text, int depth)
    {
        text.Append(' ', depth * 2);
    }

    static void Quote(StringBuilder text, string s)
    {
        text.Append('"');
        foreach (byte c in Encoding.UTF8.GetBytes(s))
        {
            if (c >= 0x20 && c <= 0x7e && c != '"' && c != '\\') text.Append((char)c);
            else text.Append("\\x").Append(c.ToString("x2"));
        }
        text.Append('"');
    }

    static void Append(StringBuilder text, object value, int depth)
    {
        if (value == null)
        {
            text.Append("null");
        }
        else if (value is int)
        {
            text.Append("int ").Append(((int)value).ToString(CultureInfo.InvariantCulture));
        }
        else if (value is List<int>)
        {
            text.Append("List<int> [");
            var list = (List<int>)value;
            for (int i = 0; i < list.Count; i++)
            {
                if (i > 0) text.Append(", ");
                text.Append(list[i].ToString(CultureInfo.InvariantCulture));
            }
            text.Append(']');
        }
        else if (value is List<string>)
        {
            text.Append("List<string> [");
            var list = (List<string>)value;
            for (int i = 0; i < list.Count; i++)
            {
                if (i > 0) text.Append(", ");
                if (list[i] != null)
                {
                    Quote(text, list[i]);
                    continue;
                }
                // A run of nulls is "null", or "null xN" for N > 1.
                int run = 1;
                while (i + 1 < list.Count && list[i + 1] == null)
                {
                    run++;
                    i++;
                }
                text.Append("null");
                if (run > 1) text.Append(" x").Append(run.ToString(CultureInfo.InvariantCulture));
            }
            text.Append(']');
        }
        else if (value is Dictionary<string, object>)
        {
            text.Append("map {\n");
            foreach (var entry in (Dictionary<string, object>)value)
            {
                Indent(text, depth + 1);
                Quote(text, entry.Key);
                text.Append(" = ");
                Append(text, entry.Value, depth + 1);
                text.Append('\n');
            }
            Indent(text, depth);
            text.Append('}');
        }
        else if (value is CapacityUpgradeManager.SaveData)
        {
            var data = (CapacityUpgradeManager.SaveData)value;
            BeginRecord(text, value);
            Int32Member(text, depth, "currentLevel", data.currentLevel);
            Int32Member(text, depth, "unlockedCarts", data.unlockedCarts);
            Int32Member(text, depth, "currentCartHayCount", data.currentCartHayCount);
            EndRecord(text, depth);
        }
        else if (value is PlayerMovement.MovementSaveData)
        {
            var data = (PlayerMovement.MovementSaveData)value;
            BeginRecord(text, value);
            RecordMember(text, depth, "position", data.position);
            RecordMember(text, depth, "rotation", data.rotation);
            EndRecord(text, depth);
        }
        else if (value is SerializableVector3)
        {
            var v = (SerializableVector3)value;
            BeginRecord(text, value);
            SingleMember(text, depth, "x", v.x);
            SingleMember(text, depth, "y", v.y);
            SingleMember(text, depth, "z", v.z);
            EndRecord(text, depth);
        }
        else
        {
            throw new InvalidDataException("not a value of the save graph: " + value.GetType().FullName);
        }
    }

    static void BeginRecord(StringBuilder text, object value)
    {
        text.Append("record ").Append(value.GetType().FullName).Append(" {\n");
    }

    static void EndRecord(StringBuilder text, int depth)
    {
        Indent(text, depth);
        text.Append('}');
    }

    static void Int32Member(StringBuilder text, int depth, string name, int value)
    {
        Indent(text, depth + 1);
        text.Append(name).Append(" = int32 ").Append(value.ToString(CultureInfo.InvariantCulture)).Append('\n');
    }

    static void SingleMember(StringBuilder text, int depth, string name, float value)
    {
        int bits = BitConverter.ToInt32(BitConverter.GetBytes(value), 0);
        Indent(text, depth + 1);
        text.Append(name).Append(" = single 0x").Append(bits.ToString("x8")).Append('\n');
    }

    static void RecordMember(StringBuilder text, int depth, string name, object record)
    {
        Indent(text, depth + 1);
        text.Append(name).Append(" = ");
        Append(text, record, depth + 1);
        text.Append('\n');
    }
}
