// Does not compile: a texture where a node is wanted (run_csharp.sh checks mcs's message).
using Vornix;
static class WrongKind
{
    static void Main()
    {
        TextureHandle texture = Vx.LoadTexture("Media/sydney.bmp");
        Vx.SetObjectPosition(texture, 0, 0, 0);
    }
}
