program loop;
{$mode objfpc}{$H+}{$codepage utf8}
uses vornix;
var cube: NodeHandle;
begin
  if not StartEngine(640, 480, 32, 0, 0, 0, 1) then Halt(1);
  cube := CreateCube(10);
  CreateCamera(0, 0, -30, 0, 0, 0);
  SetWindowTitle('Größe € - Pascal');
  while EngineRunning and not KeyDown(VX_KEY_ESCAPE) do
  begin
    YrotateObject(cube, GetTime / 10);
    BeginScene(30, 30, 60);
    DrawScene;
    EndScene;
  end;
  StopEngine;
end.
