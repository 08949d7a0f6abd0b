import { useRef, useState } from 'react';
import { TriangleAlert } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarTelefone, mascaraCpf } from '../../core/formatacao';
import { importarClientes, telefonesNaLoja } from '../api/importarClientes';
import { Alerta, Botao } from '../kit';
import { lerCandidatos, telefonesDaPlanilha, type Candidato, type Leitura } from '../regras/importacao';
import { lerCsv, textoDoArquivo, type Planilha } from '../regras/lerCsv';

/** Rows the preview shows, whatever the file's size. */
const PREVIA = 8;

const plural = (n: number, s = 's') => (n === 1 ? '' : s);

/** The candidates of a file as the store stands now: its phones are asked about again on each call. */
async function conferir(planilha: Planilha): Promise<Leitura> {
  const naLoja = await telefonesNaLoja(telefonesDaPlanilha(planilha));
  return lerCandidatos(planilha, naLoja);
}

/** "Importar clientes": a CSV file read, previewed with what will be skipped and why, then inserted. */
export function SecaoImportar() {
  const entrada = useRef<HTMLInputElement>(null);
  const [arquivo, setArquivo] = useState<string | null>(null);
  const [planilha, setPlanilha] = useState<Planilha | null>(null);
  const [candidatos, setCandidatos] = useState<Candidato[]>([]);
  const [erro, setErro] = useState<string | null>(null);
  const [mensagem, setMensagem] = useState<string | null>(null);
  const [importando, setImportando] = useState(false);

  const prontos = candidatos.filter((c) => c.problema === null);
  const pulados = candidatos.length - prontos.length;

  async function escolher(lista: FileList | null) {
    const escolhido = lista?.[0];
    if (!escolhido) return;
    setErro(null);
    setMensagem(null);
    setArquivo(escolhido.name);
    try {
      const lida = lerCsv(textoDoArquivo(new Uint8Array(await escolhido.arrayBuffer())));
      const leitura = await conferir(lida);
      if (!leitura.ok) {
        setPlanilha(null);
        setCandidatos([]);
        setErro(leitura.erro);
        return;
      }
      setPlanilha(lida);
      setCandidatos(leitura.candidatos);
    } catch (e) {
      setErro(traduzirErro(e));
    }
  }

  async function importar() {
    if (!planilha) return;
    setErro(null);
    setImportando(true);
    try {
      const n = await importarClientes(prontos);
      setMensagem(`${n} cliente${plural(n)} importado${plural(n)}.`);
      setPlanilha(null);
      setCandidatos([]);
      setArquivo(null);
      if (entrada.current) entrada.current.value = '';
    } catch (e) {
      setErro(traduzirErro(e));
      // What went in before the refused batch now counts as in the store: "Importar" sends the rest.
      try {
        const leitura = await conferir(planilha);
        if (leitura.ok) setCandidatos(leitura.candidatos);
      } catch {
        // The preview stays as it was; the error shown is the batch's.
      }
    } finally {
      setImportando(false);
    }
  }

  return (
    <section aria-labelledby="titulo-importar" className="rounded-lg border border-borda bg-superficie">
      <header className="border-b border-borda px-4 py-3">
        <h2 id="titulo-importar" className="text-base font-semibold">
          Importar clientes
        </h2>
      </header>
      <div className="flex flex-col gap-3 px-4 py-4">
        {erro && <Alerta tom="erro">{erro}</Alerta>}
        {mensagem && <Alerta tom="ok">{mensagem}</Alerta>}
        <p className="text-sm text-texto-fraco">
          Aceita CSV do Excel, do Google Planilhas ou do sistema antigo. Precisa ter uma coluna de <strong>nome</strong> e
          uma de <strong>telefone</strong>; CPF, endereço e observação entram se existirem. O nome é arrumado para caixa
          de nome próprio e o telefone fica só com os números.
        </p>
        <div>
          <input
            ref={entrada}
            type="file"
            accept=".csv,text/csv,text/plain"
            hidden
            aria-label="Arquivo CSV de clientes"
            onChange={(e) => void escolher(e.target.files)}
          />
          <Botao disabled={importando} onClick={() => entrada.current?.click()}>
            {arquivo ?? 'Escolher arquivo CSV'}
          </Botao>
        </div>

        {candidatos.length > 0 && (
          <>
            <p className="text-sm">
              <strong>{prontos.length}</strong> prontos para importar
              {pulados > 0 && (
                <span className="ml-3 inline-flex items-center gap-1 text-alerta">
                  <TriangleAlert aria-hidden size={14} />
                  {pulados} serão pulados
                </span>
              )}
            </p>
            <div className="overflow-x-auto rounded-lg border border-borda">
              <table className="w-full text-sm">
                <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
                  <tr>
                    <th className="px-3 py-2 font-medium">Nome</th>
                    <th className="px-3 py-2 font-medium">Telefone</th>
                    <th className="px-3 py-2 font-medium">CPF</th>
                    <th className="px-3 py-2 font-medium">Situação</th>
                  </tr>
                </thead>
                <tbody>
                  {candidatos.slice(0, PREVIA).map((c, i) => (
                    <tr key={i} className={`border-t border-borda ${c.problema ? 'opacity-60' : ''}`}>
                      <td className="px-3 py-1.5">{c.nome || '—'}</td>
                      <td className="px-3 py-1.5">{formatarTelefone(c.telefone)}</td>
                      <td className="px-3 py-1.5">{c.cpf ? mascaraCpf(c.cpf) : '—'}</td>
                      <td className={`px-3 py-1.5 ${c.problema ? 'text-alerta' : 'text-ok'}`}>{c.problema ?? 'ok'}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            {candidatos.length > PREVIA && (
              <p className="text-xs text-texto-apagado">{`e mais ${candidatos.length - PREVIA} linha${plural(candidatos.length - PREVIA)}.`}</p>
            )}
            <div>
              <Botao variante="primario" disabled={importando || prontos.length === 0} onClick={() => void importar()}>
                {importando ? 'Importando…' : `Importar ${prontos.length} cliente${plural(prontos.length)}`}
              </Botao>
            </div>
          </>
        )}
      </div>
    </section>
  );
}
