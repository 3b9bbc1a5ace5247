{ Does not compile: a texture where a node is wanted (run_pascal.sh checks fpc's message). }
program wrong_kind;
{$mode objfpc}{$H+}
uses vornix;
begin
  SetObjectPosition(LoadTexture('Media/sydney.bmp'), 0, 0, 0);
end.
