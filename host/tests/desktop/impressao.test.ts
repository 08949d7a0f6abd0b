import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeAll, describe, expect, test } from 'vitest';
import { contaComLoja, exigirBackend, postar, sessaoDaConta } from './lib/backend';
import { esperar } from './lib/espera';
import { construirPaginaPlana, paginaDoPrograma } from './lib/pagina-programa';
import { paginaDeTeste } from './lib/pagina-teste';
import { encerrarTudo, iniciar, novoPerfil, type Perfil } from './lib/programa';
import { janelas, teclas } from './lib/x11';

afterEach(encerrarTudo);

const MM = 72 / 25.4;

/** Without CUPS the only printer is "Print to File", writing output.pdf in the working folder. */
async function imprimirParaArquivo(perfil: Perfil): Promise<string> {
  const dialogo = await esperar('diálogo de impressão', () => janelas(/^Print$|^Imprimir$/)[0]);
  teclas(dialogo, 'Down', 'Return');
  const pdf = join(perfil.raiz, 'output.pdf');
  await esperar('PDF completo', () => existsSync(pdf) && readFileSync(pdf).includes('%%EOF'));
  return pdf;
}

// Printing is a no-op in a WebDriver-controlled view, so the program runs as a person starts it, on
// the suite's page, whose frame calls print() at load and reports its afterprint through the bridge.
test('print() num quadro imprime só o quadro e o quadro recebe afterprint', async () => {
  const perfil = novoPerfil();
  const marca = join(perfil.raiz, 'afterprint.txt');
  iniciar(perfil, ['--test-page', paginaDeTeste(perfil, { imprimir: true, destino: marca })]);

  const pdf = await imprimirParaArquivo(perfil);
  await esperar('afterprint no quadro', () => existsSync(marca) && readFileSync(marca, 'utf8') === 'afterprint');
  const texto = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
  expect(texto).toContain('CONTEUDO DO QUADRO');
  expect(texto).not.toContain('PAGINA PRINCIPAL');
});

describe('as printouts de uma OS, no programa com o backend', () => {
  beforeAll(async () => {
    await exigirBackend();
    construirPaginaPlana();
  }, 120_000);

  /** A signed-in program on the detail page of a new order; `menu` picks a format from the print menu. */
  async function imprimirOrdem(menu?: string): Promise<{ pdf: string; numero: number }> {
    const conta = await contaComLoja();
    const sessao = await sessaoDaConta(conta);
    const [os] = (await postar(
      '/rest/v1/rpc/criar_ordem',
      {
        p_cliente_id: null,
        p_cliente_nome: 'Ana Impressa',
        p_cliente_telefone: '11912345678',
        p_cliente_cpf: null,
        p_marca: 'Motorola',
        p_modelo: 'G8',
        p_cor: null,
        p_imei: null,
        p_senha_tipo: 'numerica',
        p_senha_valor: '4321',
        p_defeito: 'não carrega',
        p_acessorios: null,
        p_data_previsao: null,
        p_garantia_dias: 90,
        p_orcamento: 150,
        p_checklist: [],
        p_forcar_novo_cliente: true,
      },
      sessao.access_token,
    )) as { ordem_id: string; numero: number }[];
    const perfil = novoPerfil();
    const marca = join(perfil.raiz, 'pronto.txt');
    const pagina = paginaDoPrograma(perfil, {
      chave: 'sb-127-auth-token',
      sessao: JSON.stringify(sessao),
      ordem: os!.ordem_id,
      numero: os!.numero,
      marca,
      menu,
    });
    iniciar(perfil, ['--test-page', pagina]);
    await esperar('a página da OS', () => existsSync(marca), 60_000);
    if (!menu) teclas(await esperar('janela do programa', () => janelas(/^Kelvora$/)[0]), 'ctrl+p');
    return { pdf: await imprimirParaArquivo(perfil), numero: os!.numero };
  }

  // Letter-spaced labels come out of pdftotext with spaces between the letters.
  const texto = (pdf: string) => execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).replace(/\s+/g, '').toUpperCase();

  function pagina(pdf: string): { paginas: number; largura: number; altura: number } {
    const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
    const [, largura, altura] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info)!;
    return { paginas: Number(/Pages:\s+(\d+)/.exec(info)![1]), largura: Number(largura), altura: Number(altura) };
  }

  test('Ctrl+P: uma folha A4 com as duas vias, em tamanho real', async () => {
    const { pdf } = await imprimirOrdem();
    expect(pagina(pdf)).toMatchObject({ paginas: 1, largura: expect.closeTo(210 * MM, 0), altura: expect.closeTo(297 * MM, 0) });
    const vias = texto(pdf);
    expect(vias.indexOf('VIADALOJA')).toBeGreaterThan(-1);
    expect(vias.indexOf('VIADOCLIENTE')).toBeGreaterThan(vias.indexOf('VIADALOJA'));
    // The copy spans the printable width, 8 to 202 mm: a rescaled print would not.
    const palavras = [...execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' }).matchAll(/xMin="([\d.]+)"[^>]*xMax="([\d.]+)"/g)];
    const esquerda = Math.min(...palavras.map((m) => Number(m[1])));
    const direita = Math.max(...palavras.map((m) => Number(m[2])));
    expect(esquerda / MM).toBeCloseTo(8, 0);
    expect(direita / MM).toBeGreaterThan(200);
    expect(direita / MM).toBeLessThanOrEqual(202.5);
  });

  test('a etiqueta sai numa página de 50 × 30 mm com a senha', async () => {
    const { pdf, numero } = await imprimirOrdem('Etiqueta do aparelho');
    expect(pagina(pdf)).toMatchObject({ paginas: 1, largura: expect.closeTo(50 * MM, 0), altura: expect.closeTo(30 * MM, 0) });
    expect(texto(pdf)).toContain(`OS${numero}ANAIMPRESSAMOTOROLAG8`);
    expect(texto(pdf)).toContain('SENHA4321');
  });

  test('o cupom sai numa página de 72 mm de largura', async () => {
    const { pdf } = await imprimirOrdem('Cupom 58/80 mm');
    expect(pagina(pdf)).toMatchObject({ paginas: 1, largura: expect.closeTo(72 * MM, 0) });
    expect(texto(pdf)).toContain('VIADOCLIENTE');
    expect(texto(pdf)).not.toContain('VIADALOJA');
  });
});
