import { useState } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { ShieldCheck, ShieldOff } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarData } from '../../core/formatacao';
import { abrirGarantia } from '../api/abrirGarantia';
import type { OrdemDetalhe } from '../api/detalhe';
import { Alerta, Botao, CampoTexto, Dialogo } from '../kit';
import { fimGarantia, garantiaVencida } from '../regras/garantia';

interface Props {
  ordem: OrdemDetalhe;
  onErro: (texto: string) => void;
}

/** Warranty period of a delivered order, the return it offers, or the link back to the origin. */
/** Mount it with `key` = the order id: the typed text and the expiry moment belong to one order. */
export function SecaoGarantia({ ordem, onErro }: Props) {
  const navigate = useNavigate();
  // Expiry is judged against the moment the section was first shown and does not advance.
  const [referencia] = useState(() => new Date());
  const [aberto, setAberto] = useState(false);
  const [texto, setTexto] = useState('');
  const [abrindo, setAbrindo] = useState(false);

  if (ordem.origem) {
    return (
      <div className="rounded-md border border-alerta/40 bg-alerta-fraco p-3 text-sm text-alerta">
        <p className="font-semibold">Retorno em garantia</p>
        <p>
          Este aparelho voltou depois do reparo da{' '}
          <Link to={`/os/${ordem.origem.id}`} className="font-medium underline">
            {`OS nº ${ordem.origem.numero}`}
          </Link>
          . Não é cobrado do cliente e entra no Financeiro como retrabalho.
        </p>
      </div>
    );
  }

  const fim = fimGarantia(ordem);
  if (!fim) return <p className="text-sm text-texto-fraco">A garantia começa a contar quando a OS for entregue.</p>;
  const vencida = garantiaVencida(fim, referencia);

  async function confirmar() {
    setAbrindo(true);
    try {
      const nova = await abrirGarantia(ordem.id, texto);
      setAberto(false);
      navigate(`/os/${nova.ordem_id}`);
    } catch (e) {
      onErro(traduzirErro(e));
    } finally {
      setAbrindo(false);
    }
  }

  return (
    <div className="flex flex-col gap-2 text-sm">
      {vencida ? (
        <p className="flex items-center gap-2 text-texto-apagado">
          <ShieldOff size={16} /> Garantia vencida em {formatarData(fim)}
        </p>
      ) : (
        <p className="flex items-center gap-2 text-texto">
          <ShieldCheck size={16} className="text-ok" /> Garantia até {formatarData(fim)}
        </p>
      )}
      <Botao variante={vencida ? 'fantasma' : 'secundario'} tamanho="sm" onClick={() => setAberto(true)}>
        Abrir OS de garantia
      </Botao>
      {vencida && (
        <p className="text-xs text-texto-fraco">
          O prazo passou. Dá para abrir mesmo assim — a decisão de honrar ou não é da loja, não do sistema.
        </p>
      )}
      <Dialogo
        aberto={aberto}
        titulo={`Retorno da OS nº ${ordem.numero}`}
        onFechar={() => setAberto(false)}
        rodape={
          <>
            <Botao onClick={() => setAberto(false)}>Cancelar</Botao>
            <Botao variante="primario" disabled={abrindo} onClick={() => void confirmar()}>
              {abrindo ? 'Abrindo…' : 'Abrir OS de garantia'}
            </Botao>
          </>
        }
      >
        <div className="flex flex-col gap-3">
          <Alerta>
            {`Abre uma OS nova para o mesmo cliente e o mesmo aparelho, já em reparo e sem valor. A garantia não reinicia: continua valendo a da OS nº ${ordem.numero}.`}
          </Alerta>
          <CampoTexto
            rotulo="O que voltou a acontecer"
            placeholder="Nas palavras do cliente"
            value={texto}
            onChange={(e) => setTexto(e.target.value)}
          />
        </div>
      </Dialogo>
    </div>
  );
}
