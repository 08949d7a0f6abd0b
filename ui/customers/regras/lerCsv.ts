/** A CSV file as read: the header's normalised names, and each data row by those names. */
export interface Planilha {
  colunas: string[];
  linhas: Record<string, string>[];
}

/** "Razão Social " → "razao social": the form in which header names are compared. */
export function normalizarColuna(texto: string): string {
  return texto.normalize('NFD').replace(/[\u0300-\u036f]/g, '').trim().toLowerCase();
}

/**
 * The file's bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252, which is what Excel
 * writes as plain CSV here (read as UTF-8, its accents would enter as "�").
 */
export function textoDoArquivo(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

function escolherSeparador(cabecalho: string): string {
  const conta = (c: string) => cabecalho.split(c).length - 1;
  const [pontoEVirgula, virgula, tab] = [conta(';'), conta(','), conta('\t')];
  if (tab > pontoEVirgula && tab > virgula) return '\t';
  return pontoEVirgula >= virgula ? ';' : ',';
}

/**
 * Splits the text into records of fields. A quoted field may hold the separator and line breaks (a
 * note exported with a line break must read back whole); two quotes inside one give one quote.
 */
function registros(texto: string, separador: string): string[][] {
  const saida: string[][] = [];
  let campos: string[] = [];
  let campo = '';
  let aspas = false;
  let citado = false; // the record holds a quoted stretch, so it is not a blank line
  const fechar = () => {
    campos.push(campo.trim());
    campo = '';
  };
  for (let i = 0; i < texto.length; i++) {
    const c = texto[i]!;
    if (c === '"') {
      if (aspas && texto[i + 1] === '"') {
        campo += '"';
        i++;
      } else {
        aspas = !aspas;
        citado = true;
      }
    } else if (c === separador && !aspas) {
      fechar();
    } else if (c === '\n' && !aspas) {
      fechar();
      if (citado || campos.some((f) => f !== '')) saida.push(campos);
      campos = [];
      citado = false;
    } else {
      campo += c;
    }
  }
  fechar();
  if (citado || campos.some((f) => f !== '')) saida.push(campos);
  return saida;
}

export function lerCsv(texto: string): Planilha {
  const limpo = texto.replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n');
  const primeira = limpo.split('\n').find((l) => l.trim() !== '');
  if (primeira === undefined) return { colunas: [], linhas: [] };
  const [cabecalho = [], ...dados] = registros(limpo, escolherSeparador(primeira));
  const colunas = cabecalho.map(normalizarColuna);
  const linhas = dados.map((campos) => {
    const linha: Record<string, string> = {};
    colunas.forEach((coluna, i) => {
      linha[coluna] = campos[i] ?? '';
    });
    return linha;
  });
  return { colunas, linhas };
}
