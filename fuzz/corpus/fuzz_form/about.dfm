object AboutWindow: TAboutWindow
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'About'
  ClientWidth = 430
  ClientHeight = 568
  Color = clWhite
  Font.Name = 'MS Sans Serif'
  Font.Height = -13
  Font.Color = clWindowText
  FormStyle = fsStayOnTop
  KeyPreview = True
  Icon = 'Quillmere'
  ShowHint = False
  OnCreate = FormCreate
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnKeyUp = FormKeyUp
  object Timer2: TTimer
    Enabled = False
    Interval = 500
    OnTimer = Timer2Timer
  end
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 430
    Height = 568
    Align = alClient
    BevelOuter = bvNone
    Caption = ' '
    object Panel3: TPanel
      Left = 0
      Top = 0
      Width = 430
      Height = 2
      Align = alTop
      BevelOuter = bvNone
      Caption = ' '
      Color = clBlack
    end
    object Panel5: TPanel
      Left = 0
      Top = 566
      Width = 430
      Height = 2
      Align = alBottom
      BevelOuter = bvNone
      Caption = ' '
      Color = clBlack
    end
    object Panel2: TPanel
      Left = 0
      Top = 2
      Width = 2
      Height = 564
      Align = alLeft
      BevelOuter = bvNone
      Caption = ' '
      Color = clBlack
    end
    object Panel4: TPanel
      Left = 428
      Top = 2
      Width = 2
      Height = 564
      Align = alRight
      BevelOuter = bvNone
      Caption = ' '
      Color = clBlack
    end
    object Panel15: TPanel
      Left = 2
      Top = 2
      Width = 426
      Height = 564
      Align = alClient
      BevelOuter = bvNone
      Caption = ' '
      object Panel14: TPanel
        Left = 0
        Top = 0
        Width = 426
        Height = 6
        Align = alTop
        BevelOuter = bvNone
        Caption = ' '
        Color = 13353927
        Hint = 'This is the look of Windows in 1990'
        object Panel20: TPanel
          Left = 0
          Top = 0
          Width = 46
          Height = 6
          Align = alLeft
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel21: TPanel
            Left = 44
            Top = 0
            Width = 2
            Height = 6
            Align = alRight
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
        object Panel24: TPanel
          Left = 380
          Top = 0
          Width = 46
          Height = 6
          Align = alRight
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel25: TPanel
            Left = 0
            Top = 0
            Width = 2
            Height = 6
            Align = alLeft
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
      end
      object Panel13: TPanel
        Left = 0
        Top = 558
        Width = 426
        Height = 6
        Align = alBottom
        BevelOuter = bvNone
        Caption = ' '
        Color = 13353927
        Hint = 'This is the look of Windows in 1990'
        object Panel22: TPanel
          Left = 0
          Top = 0
          Width = 46
          Height = 6
          Align = alLeft
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel23: TPanel
            Left = 44
            Top = 0
            Width = 2
            Height = 6
            Align = alRight
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
        object Panel26: TPanel
          Left = 380
          Top = 0
          Width = 46
          Height = 6
          Align = alRight
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel27: TPanel
            Left = 0
            Top = 0
            Width = 2
            Height = 6
            Align = alLeft
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
      end
      object Panel11: TPanel
        Left = 0
        Top = 6
        Width = 6
        Height = 552
        Align = alLeft
        BevelOuter = bvNone
        Caption = ' '
        Color = 13353927
        Hint = 'This is the look of Windows in 1990'
        object Panel34: TPanel
          Left = 0
          Top = 0
          Width = 6
          Height = 40
          Align = alTop
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel35: TPanel
            Left = 0
            Top = 38
            Width = 6
            Height = 2
            Align = alBottom
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
        object Panel28: TPanel
          Left = 0
          Top = 508
          Width = 6
          Height = 44
          Align = alBottom
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel29: TPanel
            Left = 0
            Top = 0
            Width = 6
            Height = 2
            Align = alTop
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
      end
      object Panel12: TPanel
        Left = 420
        Top = 6
        Width = 6
        Height = 552
        Align = alRight
        BevelOuter = bvNone
        Caption = ' '
        Color = 13353927
        Hint = 'This is the look of Windows in 1990'
        object Panel32: TPanel
          Left = 0
          Top = 0
          Width = 6
          Height = 40
          Align = alTop
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel33: TPanel
            Left = 0
            Top = 38
            Width = 6
            Height = 2
            Align = alBottom
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
        object Panel30: TPanel
          Left = 0
          Top = 508
          Width = 6
          Height = 44
          Align = alBottom
          BevelOuter = bvNone
          Caption = ' '
          Color = 13353927
          object Panel31: TPanel
            Left = 0
            Top = 0
            Width = 6
            Height = 2
            Align = alTop
            BevelOuter = bvNone
            Caption = ' '
            Color = clBlack
          end
        end
      end
      object Panel6: TPanel
        Left = 6
        Top = 6
        Width = 414
        Height = 552
        Align = alClient
        BevelOuter = bvNone
        Caption = ' '
        object Panel8: TPanel
          Left = 0
          Top = 0
          Width = 414
          Height = 2
          Align = alTop
          BevelOuter = bvNone
          Caption = ' '
          Color = clBlack
        end
        object Panel10: TPanel
          Left = 0
          Top = 550
          Width = 414
          Height = 2
          Align = alBottom
          BevelOuter = bvNone
          Caption = ' '
          Color = clBlack
        end
        object Panel7: TPanel
          Left = 0
          Top = 2
          Width = 2
          Height = 548
          Align = alLeft
          BevelOuter = bvNone
          Caption = ' '
          Color = clBlack
        end
        object Panel9: TPanel
          Left = 412
          Top = 2
          Width = 2
          Height = 548
          Align = alRight
          BevelOuter = bvNone
          Caption = ' '
          Color = clBlack
        end
        object Panel16: TPanel
          Left = 2
          Top = 2
          Width = 410
          Height = 548
          Align = alClient
          BevelOuter = bvNone
          Caption = ' '
          object Panel17: TPanel
            Left = 0
            Top = 0
            Width = 410
            Height = 38
            Align = alTop
            BevelOuter = bvNone
            Caption = ' '
            Color = 12198948
            object Panel18: TPanel
              Left = 0
              Top = 36
              Width = 410
              Height = 2
              Align = alBottom
              BevelOuter = bvNone
              Caption = ' '
              Color = clBlack
            end
            object ImgClose: TImage
              Left = 0
              Top = 0
              Width = 38
              Height = 36
              Align = alLeft
              Cursor = crHandPoint
              Hint = 'Close this window and end the program'
              OnClick = CloseButtonClick
              OnMouseDown = ImgDownMouseDown
              OnMouseUp = ImgDownMouseUp
            end
            object ImgHelp: TImage
              Left = 38
              Top = 0
              Width = 38
              Height = 36
              Align = alLeft
              Cursor = crHandPoint
              Hint = 'Show the Help pages'
              OnClick = ImgHelpClick
              OnMouseDown = ImgDownMouseDown
              OnMouseUp = ImgDownMouseUp
            end
            object Panel19: TPanel
              Left = 76
              Top = 0
              Width = 258
              Height = 36
              Align = alClient
              BevelOuter = bvNone
              Caption = 'About'
              Color = 12198948
              Cursor = crHandPoint
              Font.Name = 'Arial'
              Font.Height = -24
              Font.Style = [fsBold]
              Font.Color = clWhite
              Hint = 'Drag the window'
              OnMouseDown = WindowDragMouseDown
            end
            object ImgDown: TImage
              Left = 334
              Top = 0
              Width = 38
              Height = 36
              Align = alRight
              Cursor = crHandPoint
              Tag = 10
              Hint = 'Select previous page'
              OnClick = ChangeNotebookPageClick
              OnMouseDown = ImgDownMouseDown
              OnMouseUp = ImgDownMouseUp
            end
            object ImgUp: TImage
              Left = 372
              Top = 0
              Width = 38
              Height = 36
              Align = alRight
              Cursor = crHandPoint
              Tag = 11
              Hint = 'Select next page'
              OnClick = ChangeNotebookPageClick
              OnMouseDown = ImgDownMouseDown
              OnMouseUp = ImgDownMouseUp
            end
          end
          object Panel37: TPanel
            Left = 0
            Top = 38
            Width = 410
            Height = 510
            Align = alClient
            BevelOuter = bvNone
            Caption = ' '
            object Notebook1: TNotebook
              Left = 0
              Top = 0
              Width = 410
              Height = 468
              Align = alClient
              Color = clWhite
              Hint = 'Try the Up/Down buttons up top.'
              PageIndex = 8
              OnPageChanged = Notebook1PageChanged
              object TPage
                Left = 0
                Top = 0
                Caption = 'Welcome to 1990'
                object Panel38: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'Give Windows 3.0 a chance.  I dare ya - click the Icons!'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  Hint = 'I Double Dare Ya!'
                  object Panel70: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object Panel69: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object Image8: TImage
                    Left = 35
                    Top = 28
                    Width = 80
                    Height = 111
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconWrite'
                    Hint = 'Wordpad was originally called Write.  Unchanged, it''s the same program.'
                    OnClick = ProgmanIconsClick
                  end
                  object Image1: TImage
                    Left = 165
                    Top = 28
                    Width = 80
                    Height = 111
                    Tag = 1
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconCalculator'
                    Hint = 'Windows still provides the same basic calculator with the same filename'
                    OnClick = ProgmanIconsClick
                  end
                  object Image5: TImage
                    Left = 295
                    Top = 29
                    Width = 80
                    Height = 111
                    Tag = 2
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconNotepad'
                    Hint = 'Is Microsoft stuck in a rut?  Notepad is ubiquitous and NEVER changes!'
                    OnClick = ProgmanIconsClick
                  end
                  object Image6: TImage
                    Left = 35
                    Top = 169
                    Width = 80
                    Height = 111
                    Tag = 3
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconPaint'
                    Hint = 'Laughing now... Windows Paint is still unchanged from the DOS version'
                    OnClick = ProgmanIconsClick
                  end
                  object Image7: TImage
                    Left = 165
                    Top = 167
                    Width = 80
                    Height = 111
                    Tag = 4
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconSystemInfo'
                    Hint = 'Another mainstay from Windows 3.1.  And it''s still useful'
                    OnClick = ProgmanIconsClick
                  end
                  object Image4: TImage
                    Left = 295
                    Top = 168
                    Width = 80
                    Height = 111
                    Tag = 5
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconFileManager'
                    Hint = 'File Manager was better than Explorer.  It didn''t lie about the contents of your drives.'
                    OnClick = ProgmanIconsClick
                  end
                  object Image11: TImage
                    Left = 35
                    Top = 315
                    Width = 80
                    Height = 111
                    Tag = 4
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconBitSet'
                    Hint = ' Source code provided to teach Bitwise Manipulation to programmers and executable to help anyone understand bytes'
                    OnClick = ChangeNotebookPageClick
                  end
                  object Image9: TImage
                    Left = 165
                    Top = 315
                    Width = 80
                    Height = 111
                    Tag = 5
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconSlide'
                    Hint = 'Slide puzzle designed for Windows 3.1 and still in the original resolution.'
                    OnClick = ChangeNotebookPageClick
                  end
                  object Image10: TImage
                    Left = 295
                    Top = 315
                    Width = 80
                    Height = 111
                    Tag = 6
                    Cursor = crHandPoint
                    AutoSize = True
                    Transparent = True
                    Picture = 'IconTetris'
                    Hint = 'Tetris game designed for Windows 3.1 and still in the original resolution.'
                    OnClick = ChangeNotebookPageClick
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'About Quillmere'
                object Panel71: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'Just a bit about this program, for legal reasons.'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  object Panel72: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object AboutBody: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object AboutMarginTop: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 20
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object AboutMarginBottom: TPanel
                    Left = 0
                    Top = 418
                    Width = 410
                    Height = 20
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object AboutMarginLeft: TPanel
                    Left = 0
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object AboutMarginRight: TPanel
                    Left = 390
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel96: TPanel
                    Left = 20
                    Top = 20
                    Width = 370
                    Height = 398
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    Enabled = False
                    object Panel40: TPanel
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 221
                      Align = alTop
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                      Enabled = False
                      object Label5: TLabel
                        Left = 0
                        Top = 0
                        Width = 370
                        Height = 134
                        Align = alTop
                        Alignment = taCenter
                        AutoSize = False
                        WordWrap = True
                        Caption = 'This program is for the personal use of the author.  You''re welcome to use it as long as you accept responsibility for the result.  Don''t blame me if it does something you don''t like... even if it causes warts or starts WW III...  Don''t blame me!'
                        Font.Name = 'MS Sans Serif'
                        Font.Height = -13
                        Font.Color = clBlack
                        Font.Style = [fsBold]
                      end
                      object Memo5: TMemo
                        Left = 0
                        Top = 124
                        Width = 370
                        Height = 97
                        Align = alBottom
                        BorderStyle = bsNone
                        Font.Name = 'MS Sans Serif'
                        Font.Height = -15
                        Font.Color = clWindowText
                        Lines.Strings = (
                          'The version info below is from the "Version Info" header in this '
                          'program''s exe file.'
                          ''
                          'Also available in Explorer''s "Properties | Details" option.')
                      end
                    end
                    object ListBox1: TListBox
                      Left = 0
                      Top = 221
                      Width = 370
                      Height = 177
                      Align = alClient
                      BorderStyle = bsNone
                      ParentColor = True
                      Font.Name = 'Courier New'
                      Font.Height = -13
                      Font.Color = clBlack
                      ItemHeight = 16
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'CPU Usage'
                object Panel73: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'This might be interesting to some people, like me.'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  object Panel74: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object CpuBody: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object CpuMarginTop: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 20
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object CpuMarginBottom: TPanel
                    Left = 0
                    Top = 418
                    Width = 410
                    Height = 20
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object CpuMarginLeft: TPanel
                    Left = 0
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object CpuMarginRight: TPanel
                    Left = 390
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel45: TPanel
                    Left = 20
                    Top = 20
                    Width = 370
                    Height = 398
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    Enabled = False
                    object LblProcessorCount: TLabel
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 25
                      Align = alTop
                      Alignment = taCenter
                      AutoSize = False
                      WordWrap = True
                      Caption = 'There are 0 processors in your system'
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -13
                      Font.Color = clBlack
                    end
                    object Label10: TLabel
                      Left = 0
                      Top = 25
                      Width = 370
                      Height = 35
                      Align = alTop
                      Alignment = taCenter
                      AutoSize = False
                      WordWrap = True
                      Caption = 'It''s time to reboot if the numbers don''t all rapily change.'
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -13
                      Font.Color = clBlack
                    end
                    object Panel113: TPanel
                      Left = 0
                      Top = 60
                      Width = 370
                      Height = 338
                      Align = alClient
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                      object Panel114: TPanel
                        Left = 0
                        Top = 0
                        Width = 50
                        Height = 338
                        Align = alLeft
                        BevelOuter = bvNone
                        Caption = ' '
                        Color = clWhite
                      end
                      object Panel115: TPanel
                        Left = 320
                        Top = 0
                        Width = 50
                        Height = 338
                        Align = alRight
                        BevelOuter = bvNone
                        Caption = ' '
                        Color = clWhite
                      end
                      object Panel82: TPanel
                        Left = 50
                        Top = 0
                        Width = 270
                        Height = 338
                        Align = alClient
                        BevelOuter = bvNone
                        Caption = ' '
                        Color = clWhite
                        object Panel117: TPanel
                          Left = 0
                          Top = 0
                          Width = 270
                          Height = 1
                          Align = alTop
                          BevelOuter = bvNone
                          Caption = ' '
                          Color = clGray
                        end
                        object Panel118: TPanel
                          Left = 0
                          Top = 337
                          Width = 270
                          Height = 1
                          Align = alBottom
                          BevelOuter = bvNone
                          Caption = ' '
                          Color = clGray
                        end
                        object Panel119: TPanel
                          Left = 0
                          Top = 1
                          Width = 1
                          Height = 336
                          Align = alLeft
                          BevelOuter = bvNone
                          Caption = ' '
                          Color = clGray
                        end
                        object Panel120: TPanel
                          Left = 269
                          Top = 1
                          Width = 1
                          Height = 336
                          Align = alRight
                          BevelOuter = bvNone
                          Caption = ' '
                          Color = clGray
                        end
                        object Image2: TImage
                          Left = 1
                          Top = 1
                          Width = 43
                          Height = 336
                          Align = alLeft
                          Stretch = True
                          Picture = 'FrameLeft'
                        end
                        object Image3: TImage
                          Left = 249
                          Top = 1
                          Width = 20
                          Height = 336
                          Align = alRight
                          Stretch = True
                          Picture = 'FrameRight'
                        end
                        object Panel116: TPanel
                          Left = 44
                          Top = 1
                          Width = 205
                          Height = 336
                          Align = alClient
                          BevelOuter = bvNone
                          Caption = ' '
                          Color = clWhite
                          object Image12: TImage
                            Left = 0
                            Top = 0
                            Width = 205
                            Height = 3
                            Align = alTop
                            Stretch = True
                            Picture = 'FrameTop'
                          end
                          object Image13: TImage
                            Left = 0
                            Top = 328
                            Width = 205
                            Height = 8
                            Align = alBottom
                            Stretch = True
                            Picture = 'FrameBottom'
                          end
                          object CPUUsageMemo: TMemo
                            Left = 0
                            Top = 3
                            Width = 205
                            Height = 325
                            Align = alClient
                            BorderStyle = bsNone
                            ParentColor = True
                            Font.Name = 'Courier New'
                            Font.Height = -16
                            Font.Color = clBlack
                            Lines.Strings = (
                              ' ')
                          end
                        end
                      end
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'Misc System'
                object Panel81: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'Something else that might be of use, but likely not.'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  object Panel83: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object MiscBody: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object MiscMarginTop: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 20
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object MiscMarginBottom: TPanel
                    Left = 0
                    Top = 418
                    Width = 410
                    Height = 20
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object MiscMarginLeft: TPanel
                    Left = 0
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object MiscMarginRight: TPanel
                    Left = 390
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel103: TPanel
                    Left = 20
                    Top = 20
                    Width = 370
                    Height = 398
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    Enabled = False
                    object SystemMemo1: TMemo
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 217
                      Align = alClient
                      BorderStyle = bsNone
                      Color = clWindow
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -13
                      Font.Color = clWindowText
                      Lines.Strings = (
                        'SystemMemo1')
                    end
                    object ListBox2: TListBox
                      Left = 0
                      Top = 217
                      Width = 370
                      Height = 181
                      Align = alBottom
                      BorderStyle = bsNone
                      ParentColor = True
                      Font.Name = 'Courier New'
                      Font.Height = -11
                      Font.Color = clBlack
                      ItemHeight = 14
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'Bit Set'
                object Panel90: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'This is KOOL!  Bits && Bytes is all computers know!'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  object Panel92: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object BitsBody: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object BitsMarginTop: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 20
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object BitsMarginBottom: TPanel
                    Left = 0
                    Top = 418
                    Width = 410
                    Height = 20
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object BitsMarginLeft: TPanel
                    Left = 0
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object BitsMarginRight: TPanel
                    Left = 390
                    Top = 20
                    Width = 20
                    Height = 398
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Pnl100: TPanel
                    Left = 20
                    Top = 20
                    Width = 370
                    Height = 398
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    ParentColor = True
                    OnMouseDown = Pnl100MouseDown
                    object Panel109: TPanel
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 90
                      Align = alTop
                      BevelOuter = bvNone
                      Caption = ' '
                      ParentColor = True
                      Enabled = False
                      object Memo4: TMemo
                        Left = 0
                        Top = 0
                        Width = 370
                        Height = 90
                        Align = alClient
                        BorderStyle = bsNone
                        Font.Name = 'MS Sans Serif'
                        Font.Height = -13
                        Font.Color = clWindowText
                        Lines.Strings = (
                          '"Bit Set" is a small sample program I wrote in the mid 90''s.'
                          ''
                          'The source code taught bitwise manipulation to students.  It '
                          'can also help anyone to understand the most important '
                          'concept of computers.')
                      end
                    end
                    object PnlBitSet: TPanel
                      Left = 0
                      Top = 90
                      Width = 370
                      Height = 179
                      Align = alTop
                      BevelOuter = bvNone
                      Caption = ' '
                      ParentColor = True
                      OnMouseDown = Pnl100MouseDown
                      object ImgBitSet: TImage
                        Left = 0
                        Top = 0
                        Width = 370
                        Height = 179
                        Align = alClient
                        Enabled = False
                      end
                    end
                    object Panel110: TPanel
                      Left = 0
                      Top = 269
                      Width = 370
                      Height = 129
                      Align = alClient
                      BevelOuter = bvNone
                      Caption = ' '
                      ParentColor = True
                      Enabled = False
                      object Memo3: TMemo
                        Left = 0
                        Top = 0
                        Width = 370
                        Height = 129
                        Align = alClient
                        BorderStyle = bsNone
                        Font.Name = 'MS Sans Serif'
                        Font.Height = -13
                        Font.Color = clWindowText
                        Color = clWhite
                        Lines.Strings = (
                          'This is the key to understanding how computers work.  A byte '
                          'is eight bits.  It can contain any number from 0 to 255. '
                          ''
                          'Click or keyboard to change the bits in the byte.  Search the '
                          'internet for "boolean," then come back here.  It shouldn''t be '
                          'hard to understand the concept of a byte.'
                          ' '
                          'The "state" of each bit is represented above in three ways.')
                      end
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'Slide'
                object Panel102: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'Something from my childhood.  Code written in 1994.'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  object Panel107: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object Panel55: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object Panel61: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 20
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    Visible = False
                  end
                  object Panel63: TPanel
                    Left = 0
                    Top = 428
                    Width = 410
                    Height = 10
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel56: TPanel
                    Left = 0
                    Top = 0
                    Width = 20
                    Height = 428
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel60: TPanel
                    Left = 390
                    Top = 0
                    Width = 20
                    Height = 428
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel68: TPanel
                    Left = 20
                    Top = 0
                    Width = 370
                    Height = 428
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    object Panel87: TPanel
                      Left = 0
                      Top = 337
                      Width = 370
                      Height = 91
                      Align = alBottom
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                      Enabled = False
                      object Memo1: TMemo
                        Left = 0
                        Top = 0
                        Width = 370
                        Height = 91
                        Align = alClient
                        BorderStyle = bsNone
                        Font.Name = 'MS Sans Serif'
                        Font.Height = -13
                        Font.Color = clWindowText
                        Lines.Strings = (
                          'As a kid, the doctor''s office had a plastic slide puzzle toy.  I '
                          'didn''t want to leave.  I remembered it, but never played with '
                          'another one until I wrote my own program 25 years later.'
                          ''
                          'YIPEEE!  Still fun then and still fun now, 55 years past.')
                      end
                    end
                    object PnlSlideParent: TPanel
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 317
                      Align = alClient
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'Tetris'
                object Panel105: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'Who can say no to Tetris?  Written around 1996.'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  object Panel108: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object Panel58: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object Panel66: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 20
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    Visible = False
                  end
                  object Panel67: TPanel
                    Left = 0
                    Top = 418
                    Width = 410
                    Height = 20
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel59: TPanel
                    Left = 0
                    Top = 0
                    Width = 20
                    Height = 418
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel64: TPanel
                    Left = 390
                    Top = 0
                    Width = 20
                    Height = 418
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel65: TPanel
                    Left = 20
                    Top = 0
                    Width = 370
                    Height = 418
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    object Panel85: TPanel
                      Left = 0
                      Top = 389
                      Width = 370
                      Height = 29
                      Align = alBottom
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                      Enabled = False
                      object Memo2: TMemo
                        Left = 0
                        Top = 0
                        Width = 370
                        Height = 29
                        Align = alClient
                        BorderStyle = bsNone
                        Font.Name = 'MS Sans Serif'
                        Font.Height = -13
                        Font.Color = clWindowText
                        Lines.Strings = (
                          'Arrow keys will move, rotate and drop the pieces.')
                      end
                    end
                    object PnlTetrisParent: TPanel
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 369
                      Align = alClient
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'Help'
                object PnlHelp: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWindow
                  OnMouseMove = LblHelp0MouseMove
                  object Panel75: TPanel
                    Left = 0
                    Top = 0
                    Width = 410
                    Height = 3
                    Align = alTop
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWindow
                    OnMouseMove = LblHelp0MouseMove
                  end
                  object Panel84: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                  object Panel54: TPanel
                    Left = 0
                    Top = 25
                    Width = 410
                    Height = 3
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWindow
                    OnMouseMove = LblHelp0MouseMove
                  end
                  object Panel76: TPanel
                    Left = 0
                    Top = 3
                    Width = 5
                    Height = 22
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWindow
                    OnMouseMove = LblHelp0MouseMove
                  end
                  object PnlHelpButtons: TPanel
                    Left = 5
                    Top = 3
                    Width = 405
                    Height = 22
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBtnFace
                    OnMouseMove = LblHelp0MouseMove
                    object LblHelp0: TLabel
                      Left = 0
                      Top = 0
                      Width = 73
                      Height = 22
                      Align = alLeft
                      Cursor = crHandPoint
                      Caption = '  Help 0  '
                      Color = clWhite
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -16
                      Font.Style = [fsBold]
                      Font.Color = clBlack
                      Transparent = False
                      Visible = False
                      OnClick = ChangeHelpPageClick
                      OnMouseMove = LblHelp0MouseMove
                    end
                    object LblHelp1: TLabel
                      Left = 73
                      Top = 0
                      Width = 73
                      Height = 22
                      Align = alLeft
                      Cursor = crHandPoint
                      Caption = '  Help 1  '
                      Color = clWhite
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -16
                      Font.Style = [fsBold]
                      Font.Color = clBlack
                      Transparent = False
                      Visible = False
                      OnClick = ChangeHelpPageClick
                      OnMouseMove = LblHelp0MouseMove
                      Tag = 1
                    end
                    object LblHelp2: TLabel
                      Left = 146
                      Top = 0
                      Width = 73
                      Height = 22
                      Align = alLeft
                      Cursor = crHandPoint
                      Caption = '  Help 2 '
                      Color = clWhite
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -16
                      Font.Style = [fsBold]
                      Font.Color = clBlack
                      Transparent = False
                      Visible = False
                      OnClick = ChangeHelpPageClick
                      OnMouseMove = LblHelp0MouseMove
                      Tag = 2
                    end
                    object LblHelp3: TLabel
                      Left = 219
                      Top = 0
                      Width = 73
                      Height = 22
                      Align = alLeft
                      Cursor = crHandPoint
                      Caption = '  Help 3  '
                      Color = clWhite
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -16
                      Font.Style = [fsBold]
                      Font.Color = clBlack
                      Transparent = False
                      Visible = False
                      OnClick = ChangeHelpPageClick
                      OnMouseMove = LblHelp0MouseMove
                      Tag = 3
                    end
                    object LblHelp4: TLabel
                      Left = 292
                      Top = 0
                      Width = 73
                      Height = 22
                      Align = alLeft
                      Cursor = crHandPoint
                      Caption = '  Help 4  '
                      Color = clWhite
                      Font.Name = 'MS Sans Serif'
                      Font.Height = -16
                      Font.Style = [fsBold]
                      Font.Color = clBlack
                      Transparent = False
                      Visible = False
                      OnClick = ChangeHelpPageClick
                      OnMouseMove = LblHelp0MouseMove
                      Tag = 4
                    end
                  end
                end
                object Panel46: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                  object Panel79: TPanel
                    Left = 0
                    Top = 0
                    Width = 20
                    Height = 418
                    Align = alLeft
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel80: TPanel
                    Left = 390
                    Top = 0
                    Width = 20
                    Height = 418
                    Align = alRight
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel91: TPanel
                    Left = 0
                    Top = 418
                    Width = 410
                    Height = 20
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                  end
                  object Panel124: TPanel
                    Left = 20
                    Top = 0
                    Width = 370
                    Height = 418
                    Align = alClient
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clWhite
                    object Panel86: TPanel
                      Left = 0
                      Top = 0
                      Width = 370
                      Height = 20
                      Align = alTop
                      BevelOuter = bvNone
                      Caption = ' '
                      Color = clWhite
                    end
                    object Notebook2: TNotebook
                      Left = 0
                      Top = 20
                      Width = 370
                      Height = 398
                      Align = alClient
                      Color = clWhite
                      PageIndex = 4
                      OnPageChanged = Notebook2PageChanged
                      object TPage
                        Left = 0
                        Top = 0
                        Caption = 'No'
                        object PlusMemoHelp0: TPlusMemo
                          Left = 0
                          Top = 0
                          Width = 370
                          Height = 398
                          Align = alClient
                          Color = clWhite
                          Font.Name = 'Arial'
                          Font.Height = -13
                          Font.Color = clBlack
                          ScrollBars = ssVertical
                          Lines.Strings = (
                            'No help was included with this program.')
                        end
                      end
                      object TPage
                        Left = 0
                        Top = 0
                        Caption = 'Help 1'
                        object PlusMemoHelp1: TPlusMemo
                          Left = 0
                          Top = 0
                          Width = 370
                          Height = 398
                          Align = alClient
                          Color = clWhite
                          Font.Name = 'Arial'
                          Font.Height = -13
                          Font.Color = clBlack
                          ScrollBars = ssVertical
                          Tag = 1
                        end
                      end
                      object TPage
                        Left = 0
                        Top = 0
                        Caption = 'Help 2'
                        object PlusMemoHelp2: TPlusMemo
                          Left = 0
                          Top = 0
                          Width = 370
                          Height = 398
                          Align = alClient
                          Color = clWhite
                          Font.Name = 'Arial'
                          Font.Height = -13
                          Font.Color = clBlack
                          ScrollBars = ssVertical
                          Tag = 2
                        end
                      end
                      object TPage
                        Left = 0
                        Top = 0
                        Caption = 'Help 3'
                        object PlusMemoHelp3: TPlusMemo
                          Left = 0
                          Top = 0
                          Width = 370
                          Height = 398
                          Align = alClient
                          Color = clWhite
                          Font.Name = 'Arial'
                          Font.Height = -13
                          Font.Color = clBlack
                          ScrollBars = ssVertical
                          Tag = 3
                        end
                      end
                      object TPage
                        Left = 0
                        Top = 0
                        Caption = 'Help 4'
                        object PlusMemoHelp4: TPlusMemo
                          Left = 0
                          Top = 0
                          Width = 370
                          Height = 398
                          Align = alClient
                          Color = clWhite
                          Font.Name = 'Arial'
                          Font.Height = -13
                          Font.Color = clBlack
                          ScrollBars = ssVertical
                          Tag = 4
                        end
                      end
                    end
                  end
                end
              end
              object TPage
                Left = 0
                Top = 0
                Caption = 'File Association'
                object Panel53: TPanel
                  Left = 0
                  Top = 0
                  Width = 410
                  Height = 30
                  Align = alTop
                  BevelOuter = bvNone
                  Color = clWhite
                  Caption = 'Set File Extensions To Open With This Program'
                  Font.Name = 'Comic Sans MS'
                  Font.Height = -13
                  Font.Color = clWindowText
                  Hint = 'I Double Dare Ya!'
                  object Panel77: TPanel
                    Left = 0
                    Top = 28
                    Width = 410
                    Height = 2
                    Align = alBottom
                    BevelOuter = bvNone
                    Caption = ' '
                    Color = clBlack
                  end
                end
                object PnlAssociation: TPanel
                  Left = 0
                  Top = 30
                  Width = 410
                  Height = 438
                  Align = alClient
                  BevelOuter = bvNone
                  Caption = ' '
                  Color = clWhite
                end
              end
            end
            object Panel36: TPanel
              Left = 0
              Top = 468
              Width = 410
              Height = 42
              Align = alBottom
              BevelOuter = bvNone
              Caption = ' '
              Color = clWhite
              Font.Name = 'MS Sans Serif'
              Font.Height = -11
              Font.Color = clWindowText
              object Panel39: TPanel
                Left = 0
                Top = 0
                Width = 410
                Height = 2
                Align = alTop
                BevelOuter = bvNone
                Caption = ' '
                Color = clBlack
              end
              object Img1990: TImage
                Left = 17
                Top = 8
                Width = 88
                Height = 29
                Cursor = crHandPoint
                Hint = '"Let''s Do The Time Warp Again!"'
                OnClick = ChangeNotebookPageClick
                OnMouseDown = ImgDownMouseDown
                OnMouseUp = ImgDownMouseUp
              end
              object ImageAbout: TImage
                Left = 113
                Top = 8
                Width = 88
                Height = 29
                Cursor = crHandPoint
                Tag = 1
                Hint = 'Stuff About This Program - Don''t Miss It!'
                OnClick = ChangeNotebookPageClick
                OnMouseDown = ImgDownMouseDown
                OnMouseUp = ImgDownMouseUp
              end
              object ImgCPUUsage: TImage
                Left = 210
                Top = 8
                Width = 88
                Height = 29
                Cursor = crHandPoint
                Tag = 2
                Hint = 'Check The Health Of Your Processors'
                OnClick = ChangeNotebookPageClick
                OnMouseDown = ImgDownMouseDown
                OnMouseUp = ImgDownMouseUp
              end
              object ImgMiscSystem: TImage
                Left = 305
                Top = 8
                Width = 88
                Height = 29
                Cursor = crHandPoint
                Tag = 3
                Hint = 'Some Boring Windows Crap Put Here For Absolutely No Reason'
                OnClick = ChangeNotebookPageClick
                OnMouseDown = ImgDownMouseDown
                OnMouseUp = ImgDownMouseUp
              end
            end
          end
        end
      end
    end
  end
  object Panel89: TPanel
    Left = 399
    Top = 535
    Width = 393
    Height = 173
    BevelOuter = bvNone
    Caption = ' '
    Color = clAqua
    Visible = False
    object ImgCloseA: TImage
      Left = 0
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgCloseA'
    end
    object ImgCloseB: TImage
      Left = 40
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgCloseB'
    end
    object ImgHelpA: TImage
      Left = 80
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgHelpA'
    end
    object ImgHelpB: TImage
      Left = 120
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgHelpB'
    end
    object ImgDownA: TImage
      Left = 160
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgDownA'
    end
    object ImgDownB: TImage
      Left = 200
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgDownB'
    end
    object ImgUpA: TImage
      Left = 240
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgUpA'
    end
    object ImgUpB: TImage
      Left = 280
      Top = 0
      Width = 38
      Height = 36
      AutoSize = True
      Picture = 'ImgUpB'
    end
    object Img1990Up: TImage
      Left = 0
      Top = 40
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'Img1990Up'
    end
    object Img1990Down: TImage
      Left = 90
      Top = 40
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'Img1990Down'
    end
    object ImageAboutUp: TImage
      Left = 180
      Top = 40
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'ImageAboutUp'
    end
    object ImageAboutDown: TImage
      Left = 270
      Top = 40
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'ImageAboutDown'
    end
    object ImgCPUUsageUp: TImage
      Left = 0
      Top = 80
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'ImgCPUUsageUp'
    end
    object ImgCPUUsageDown: TImage
      Left = 90
      Top = 80
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'ImgCPUUsageDown'
    end
    object ImgMiscSystemUp: TImage
      Left = 180
      Top = 80
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'ImgMiscSystemUp'
    end
    object ImgMiscSystemDown: TImage
      Left = 270
      Top = 80
      Width = 88
      Height = 29
      AutoSize = True
      Picture = 'ImgMiscSystemDown'
    end
  end
end
