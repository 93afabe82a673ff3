// The reference serializer (Mono's BinaryFormatter) on save files written by our codec: for each file,
// the time to read it into a graph and to write that graph back: into a fresh MemoryStream each time,
// into one MemoryStream reused (emptied, its capacity kept, presized to twice the file), and into
// Stream.Null (the bytes kept nowhere: the least a write of the reference can cost), in
// microseconds per operation (the best of five batches, each at least 0.2 s, after a warm-up).
//
//   mono SaveCodecBench.exe FILE...   prints "FILE read_us write_fresh_us write_reused_us write_null_us"
//                                     a line
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveCodecBench
{
    public static int Main(string[] args)
    {
        CultureInfo.DefaultThreadCurrentCulture = CultureInfo.InvariantCulture;
        foreach (string path in args)
        {
            byte[] bytes = File.ReadAllBytes(path);
            object graph = null;
            double read = Best(() => { graph = new BinaryFormatter().Deserialize(new MemoryStream(bytes, false)); });
            double fresh = Best(() => { new BinaryFormatter().Serialize(new MemoryStream(), graph); });
            var output = new MemoryStream(bytes.Length * 2);
            double reused = Best(() =>
            {
                output.SetLength(0);
                new BinaryFormatter().Serialize(output, graph);
            });
            double nowhere = Best(() => { new BinaryFormatter().Serialize(Stream.Null, graph); });
            Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0} {1:F3} {2:F3} {3:F3} {4:F3}", path,
                                            read, fresh, reused, nowhere));
        }
        return 0;
    }

    // Microseconds per call of op: the best batch of five.
    static double Best(Action op)
    {
        for (int i = 0; i < 20; i++) op();  // warm-up: the JIT and the serializer's type caches
        double best = double.MaxValue;
        for (int batch = 0; batch < 5; batch++)
        {
            var watch = Stopwatch.StartNew();
            int n = 0;
            do
            {
                op();
                n++;
            } while (watch.Elapsed.TotalSeconds < 0.2);
            best = Math.Min(best, watch.Elapsed.TotalMilliseconds * 1000.0 / n);
        }
        return best;
    }
}
