{ The Free Pascal unit as a game uses it: compiled against the build tree (or
  an installed prefix), a short scene drawn in the level, pixels read back,
  refused handles, Vec3 values. Run from a folder with Media/ in it, on a
  display. }
program test_pascal;

{$mode objfpc}{$H+}
{$codepage utf8}

uses vornix, strings, process, sysutils;

const
  GL_BACK = $0405;
  GL_RGBA = $1908;
  GL_UNSIGNED_BYTE = $1401;
  W = 320;
  H = 240;
  BLUE: LongWord = $FF0000; { red in the low byte }

procedure glReadBuffer(mode: LongWord); cdecl; external 'GL';
procedure glReadPixels(x, y, width, height: LongInt; format, type_: LongWord; pixels: Pointer); cdecl; external 'GL';

var
  failures: Integer = 0;
  frame: array[0..W * H - 1] of LongWord;

procedure Check(ok: Boolean; const what: String);
begin
  if not ok then
  begin
    Inc(failures);
    WriteLn(StdErr, 'FAIL: ', what);
  end;
end;

{ Draws a frame cleared to blue and keeps its pixels (RGBA, from the bottom row). }
procedure Draw;
begin
  EngineRunning;
  BeginScene(0, 0, 255);
  DrawScene;
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, @frame[0]);
  EndScene;
end;

function Pixel(x, y: Integer): LongWord; { y from the top, $BBGGRR }
begin
  Result := frame[(H - 1 - y) * W + x] and $FFFFFF;
end;

{ The top left 160x40 pixels of a black frame with text drawn at (10, 10). }
function Drawn(font: FontHandle; text: PVxWideChar): String;
begin
  EngineRunning;
  BeginScene(0, 0, 0);
  Draw2DText(font, text, 10, 10, 300, 40);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, @frame[0]);
  EndScene;
  SetLength(Result, 160 * 40 * 4);
  Move(frame[(H - 40) * W], Result[1], Length(Result)); { the rows from 40 below the top; columns beyond 160 too }
end;

function Share(colour: LongWord): Double;
var
  i, n: Integer;
begin
  n := 0;
  for i := 0 to W * H - 1 do
    if frame[i] and $FFFFFF = colour then Inc(n);
  Result := n / (W * H);
end;

var
  cube, level, gone, node: NodeHandle;
  hit: NodeHandle;
  mesh: MeshHandle;
  selector: SelectorHandle;
  start, stop, outv: Vec3;
  font: FontHandle;
  output: AnsiString;
  titles: UTF8String;
  folder: UTF8String;
  px, py: LongInt;
const
  title: UnicodeString = 'Größe € Pascal';
  fileName: UTF8String = 'Größe €.bmp';
  points: array[0..7] of VxWideChar = (VxWideChar($47), VxWideChar($72), VxWideChar($F6), VxWideChar($DF),
    VxWideChar($65), VxWideChar($20), VxWideChar($20AC), VxWideChar(0));
begin
  if not StartEngine(W, H, 32, 0, 0, 0, 0) then
  begin
    WriteLn(StdErr, 'StartEngine: ', GetErrorText);
    Halt(1);
  end;

  { A white cube before a blue background. }
  cube := CreateCube(10);
  Check(not IsNull(cube), 'CreateCube gives a handle');
  SetObjectLightOff(cube);
  CreateCamera(0, 0, -20, 0, 0, 0);
  Draw;
  Check(Pixel(W div 2, H div 2) = $FFFFFF, 'the cube is white in the middle');
  Check(Pixel(2, 2) = BLUE, 'the background is blue');
  DeleteAllObjects;

  { The level fills the view, and a dropped ellipsoid stops on its floor. }
  start := MakeVec3(1750, 149, 1369);
  OpenZipFile('Media/map-20kdm2.pk3', 1, 1);
  mesh := LoadMesh('20kdm2.bsp');
  Check(not IsNull(mesh), 'the level loads');
  level := CreateOctreeObject(mesh);
  selector := CreateOctreeCollisionStatic(mesh, level);
  CreateCamera(start.X, start.Y, start.Z, start.X + 100, start.Y, start.Z);
  Draw;
  Check(Share(BLUE) < 0.25, 'the level fills most of the view');
  hit := nil;
  RaycastEllipsoidFloats(selector, start.X, start.Y, start.Z, 30, 50, 30, 0, -1000, 0, @stop, @hit);
  Check((Abs(stop.X - start.X) < 1) and (stop.Y < start.Y) and (stop.Y > start.Y - 900), 'the floor stops the fall');
  Check(hit = level, 'the level''s node is hit');
  DeleteAllObjects;

  { Refused handles give 0 and say why. }
  gone := CreateCube(1);
  ObjectDelete(gone);
  Check(ObjectPositionX(gone) = 0, 'a deleted node''s position is 0');
  Check(StrPos(GetErrorText, ' is not a live scene node') <> nil, 'GetErrorText says why: ' + GetErrorText);
  Check(GetObjectId(nil) = 0, 'a null node''s id is 0');
  Check(StrComp(GetErrorText, 'GetObjectId: no scene node given (the handle is 0)') = 0, GetErrorText);
  Check(IsNull(nil) and not IsNull(gone), 'IsNull');

  { Vec3 values and text round trip. }
  node := CreateCube(1);
  SetObjectPositionVector(node, @start);
  ObjectPositionVector(node, @outv);
  Check(outv = start, 'the position comes back');
  Check(ObjectPositionZ(node) = 1369, 'Z comes back');
  Check((outv + MakeVec3(1, 1, 1)) * 2 = MakeVec3(3502, 300, 2740), 'Vec3 arithmetic');
  SetObjectName(node, 'cube é');
  Check(StrComp(GetObjectName(node), 'cube é') = 0, 'the name comes back');
  Check(WideText('é—')[1] = $2014, 'text becomes UCS-4');

  { Wide text and file names from Pascal strings: the title read back from
    the X server, the text drawn as its code points draw, a file loaded. }
  SetWindowTitle(title);
  EngineRunning;
  RunCommand('bash', [GetEnvironmentVariable('VORNIX_TEST_TITLES')], output);
  titles := #10 + output; { UTF-8, as the helper prints it }
  Check(Pos(UTF8Encode(#10 + title + #10), titles) > 0, 'the window''s title is ' + UTF8Encode(title) + ': ' + titles);
  font := LoadBitmapFont('Media/Arial.bmp');
  Check(Drawn(font, PVxWideChar(WideText('Größe €'))) = Drawn(font, @points[0]), 'the text drawn from a string is the one its code points draw');
  Check(Drawn(font, PVxWideChar(WideText('Größe €'))) <> Drawn(font, PVxWideChar(WideText('Grosse E'))), 'and not another');
  folder := GetTempDir(False) + 'vornix-pascal-' + IntToStr(GetProcessID);
  CreateDir(folder);
  RunCommand('cp', ['Media/sydney.bmp', folder + '/' + fileName], output);
  Check(not IsNull(LoadTexture(PAnsiChar(folder + '/' + fileName))), 'a UTF-8 file name loads: ' + GetErrorText);
  RunCommand('rm', ['-r', folder], output);
  Check((VORNIX_VERSION_MAJOR = 1) and (VX_KEY_ESCAPE = 27) and (VX_MOUSE_WHEEL = 7) and (VX_TIME_UNKNOWN = $FFFFFFFF), 'the constants');

  { int out-parameters; the built-in font (nil) measuring a string. }
  DeleteAllObjects;
  CreateCamera(0, 0, -20, 0, 0, 0);
  px := -7;
  py := -7;
  Check(ProjectToScreen(0, 0, 0, @px, @py) and (px = W div 2) and (py = H div 2), 'the camera''s target projects to the centre: ' + GetErrorText);
  Check(TextWidth(nil, PVxWideChar(WideText('Größe'))) > TextWidth(nil, PVxWideChar(WideText('Gr'))), 'the built-in font measures a string');

  { A frame through a camera with no field of view divides by zero inside
    the library: with the FPU's exceptions masked, the program goes on. }
  SetCameraFOV(CreateCamera(0, 0, -20, 0, 0, 0), 0);
  Draw;

  StopEngine;
  if failures > 0 then
  begin
    WriteLn(StdErr, failures, ' check(s) failed');
    Halt(1);
  end;
  WriteLn('ok');
end.
